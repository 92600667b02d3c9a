/*
 * Turns the words of a remote command into calls on the ride, and the ride's state into compact
 * JSON. run() splits the text at spaces, picks the verb and answers with a Reply. Changes go
 * through AutoRide, while the console is read just for the next stop's name. A command with
 * surplus words is answered with a usage text and not carried out.
 */
#include "ride/RideRemote.h"

#include "ride/AutoRide.h"
#include "ride/RideConsole.h"
#include "routedata/StopsFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cmath>

namespace RideRemote {

namespace {

// Indexed by the enum value cast to int, so the order must follow the ride's states; SourceNames
// likewise follows RideSettings::Source.
const char* const StateNames[] = {"stopped", "running", "waiting", "finished"};
const char* const SourceNames[] = {"timetable", "gpsd", "file"};

Reply speed(AutoRide& ride, const QStringList& words)
{
    bool ok = false;
    // ok stays false when the number is missing or a third word follows, and toInt() clears it for
    // text that is not an int.
    const int n = words.size() == 2 ? words[1].toInt(&ok) : 0;
    if (!ok || !ride.setSpeed(n))
        return {false, QStringLiteral("auto speed の後には 1、2、4、10、30、60 のどれかを指定してください。")};
    return {true, {}};
}

} // namespace

QString statusJson(const AutoRide& ride, const RideConsole& console)
{
    QJsonObject status{
        {QStringLiteral("state"), QString::fromLatin1(StateNames[int(ride.state())])},
        {QStringLiteral("source"), QString::fromLatin1(SourceNames[int(ride.settings().source)])},
        {QStringLiteral("speed"), ride.settings().speed},
        {QStringLiteral("steps"), ride.stepsTaken()},
        {QStringLiteral("message"), ride.message()},
    };
    // The clock, the next stop and the distance are optional: a key is absent, not null, when the
    // ride has no value for it.
    if (const auto seconds = ride.timetableSeconds())
        status.insert(QStringLiteral("clock"), StopsFile::timeText(int(std::floor(*seconds))));
    if (const auto next = ride.nextStop()) {
        // Rows count from 0 inside and from 1 in the JSON: row 4 is sent as 5.
        status.insert(QStringLiteral("nextRow"), *next + 1);
        status.insert(QStringLiteral("nextStop"), console.stopName(*next));
    }
    if (const auto d = ride.distanceToNext())
        status.insert(QStringLiteral("distance"), std::round(*d));
    return QString::fromUtf8(QJsonDocument(status).toJson(QJsonDocument::Compact));
}

Reply run(AutoRide& ride, const RideConsole& console, const QString& arguments)
{
    const QStringList words = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // value(0) gives an empty string when there are no words, which matches no verb and ends at
    // the usage text.
    const QString verb = words.value(0);
    if (verb == QLatin1String("speed"))
        return speed(ride, words);
    if (words.size() == 1 && verb == QLatin1String("start")) {
        if (!ride.start())
            return {false, ride.message()};
        return {true, {}};
    }
    if (words.size() == 1 && verb == QLatin1String("stop")) {
        ride.stop();
        return {true, {}};
    }
    if (words.size() == 1 && verb == QLatin1String("status"))
        return {true, statusJson(ride, console)};
    return {false, QStringLiteral("auto の後には start、stop、speed N、status のどれかを指定してください。")};
}

} // namespace RideRemote
