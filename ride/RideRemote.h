#pragma once
// `ruvano --send auto start|stop|speed N|status`: the automatic ride from outside.
#include <QString>

class AutoRide;
class RideConsole;

namespace RideRemote {

struct Reply {
    bool ok = false;
    QString text;  // the status JSON, or the reason of a refusal
};

// arguments: what follows "auto".
Reply run(AutoRide& ride, const RideConsole& console, const QString& arguments);

// State, source, speed, the ride's clock, the next stop and its distance, the message.
QString statusJson(const AutoRide& ride, const RideConsole& console);

} // namespace RideRemote
