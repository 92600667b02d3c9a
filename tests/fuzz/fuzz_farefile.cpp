// Fare data files (<stem>.hy3) of any content: the load never crashes, never reads out
// of bounds, and on success leaves a position that stepping can use.
#include "FuzzSupport.h"

#include "route/RouteState.h"

#include <cstdlib>

namespace {
RouteState* route = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    route = new RouteState;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the section (1..300, as route setting clamps it).
    const auto section = static_cast<std::int16_t>(1 + data[0] % 8 + (data[0] >= 0xF8 ? 290 : 0));
    FuzzSupport::writeScratchFile(QStringLiteral("12.hy3"), data + 1, size - 1);
    if (!route->LoadFareFile(FuzzSupport::scratchDir(), QStringLiteral("12"), section))
        return 0;
    // A successful load leaves a position that stepping can move along.
    if (route->RowCount < 1 || route->RowCount > RouteState::MaxRows)
        std::abort();
    if (route->CurrentRow < 0 || route->CurrentRow >= route->RowCount)
        std::abort();
    return 0;
}
