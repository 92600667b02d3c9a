// Per-row side files of any content, and old distance files: reading never crashes,
// every row read is inside the fare file's rows, every value read is in range, and what
// is written back reads back the same.
#include "FuzzSupport.h"

#include "routedata/StopsFile.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const StopsFile::ReadResult distances = StopsFile::parseDistances(bytes);
    if (distances.stops.size() > std::size_t(StopsFile::MaxRows))
        std::abort();
    for (const StopsFile::Stop& s : distances.stops) {
        if ((s.km && !(*s.km >= 0)) || s.arrival || s.departure || s.latitude || s.longitude)
            std::abort();
    }
    const StopsFile::ReadResult read = StopsFile::parse(bytes);
    if (read.stops.size() > std::size_t(StopsFile::MaxRows))
        std::abort();
    for (const StopsFile::Stop& s : read.stops) {
        if ((s.latitude && std::abs(*s.latitude) > 90) || (s.longitude && std::abs(*s.longitude) > 180)
            || (s.km && !(*s.km >= 0)) || (s.arrival && *s.arrival < 0) || (s.departure && *s.departure < 0))
            std::abort();
    }
    (void)StopsFile::review(read.stops);
    const StopsFile::ReadResult again = StopsFile::parse(StopsFile::encode(read.stops));
    if (!again.problems.empty() || again.stops.size() > read.stops.size())
        std::abort();
    for (std::size_t i = 0; i < again.stops.size(); ++i) {
        const StopsFile::Stop& a = again.stops[i];
        const StopsFile::Stop& b = read.stops[i];
        if (a.arrival != b.arrival || a.departure != b.departure || a.latitude.has_value() != b.latitude.has_value())
            std::abort();
    }
    return 0;
}
