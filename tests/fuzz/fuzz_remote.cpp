// Lines of any content as `ruvano --send` carries them to the running program: reading
// a command never crashes, and a command read stays within what its button or key can
// do (a zoom of 1 to 4, a backlight of OFF, ON1 or ON2, a route of at most five digits
// and a section of at most three).
#include "FuzzSupport.h"

#include "app/RemoteCommand.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

namespace {

bool withinReach(const RemoteCommand& command)
{
    using Kind = RemoteCommand::Kind;
    switch (command.kind) {
    case Kind::Zoom:
        return command.number >= 1 && command.number <= RemoteCommand::MaxZoom;
    case Kind::Backlight:
        return command.number >= 0 && command.number <= 2;
    case Kind::Route:
        return !command.route.isEmpty() && command.route.size() <= RemoteCommand::MaxRouteDigits
            && std::all_of(command.route.begin(), command.route.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })
            && command.number >= 0 && command.number < 1000;
    default:
        return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const RemoteParse parsed = parseRemoteCommand(line);
        if (const auto* reason = std::get_if<QString>(&parsed)) {
            if (reason->isEmpty())
                std::abort();
        } else if (!withinReach(std::get<RemoteCommand>(parsed))) {
            std::abort();
        }
    }
    return 0;
}
