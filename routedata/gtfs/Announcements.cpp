/*
 * Turns a trip's stops and headsign into the sentences spoken on board. readingOf and
 * headsignReadingOf choose the text to speak from the feed's translations and fall back to the
 * shown name; announcementsOf builds the entries from such texts and does not touch the feed
 * itself.
 */
#include "routedata/gtfs/Announcements.h"

#include "routedata/gtfs/Patterns.h"

namespace Gtfs {

namespace {

QString spoken(std::string_view text)
{
    // A quoted CSV field may hold line breaks, which a line of the announcement file cannot carry;
    // simplified() turns each run of white space into one blank.
    return textOf(text).simplified();
}

std::optional<std::string_view> lookUp(const std::unordered_map<std::string_view, std::string_view>& map,
                                       std::string_view key)
{
    const auto found = map.find(key);
    // An empty reading counts as none, so the caller goes on to its next source.
    if (found == map.end() || found->second.empty())
        return std::nullopt;
    return found->second;
}

} // namespace

QString readingOf(const Feed& feed, int stop)
{
    const Stop& shown = feed.stops[std::size_t(shownStop(feed, stop))];
    if (const auto reading = lookUp(feed.readings.stopById, shown.id))
        return spoken(*reading);
    if (const auto reading = lookUp(feed.readings.byText, shown.name))
        return spoken(*reading);
    return spoken(shown.name);
}

QString headsignReadingOf(const Feed& feed, int trip)
{
    const Trip& t = feed.trips[std::size_t(trip)];
    if (t.headsign.empty())
        return readingOf(feed, feed.calls[std::size_t(t.endCall - 1)].stop);
    if (const auto reading = lookUp(feed.readings.headsignByTrip, t.id))
        return spoken(*reading);
    if (const auto reading = lookUp(feed.readings.byText, t.headsign))
        return spoken(*reading);
    return spoken(t.headsign);
}

std::vector<TapeEntry> announcementsOf(const QString& headsign, const QStringList& readings)
{
    // A headsign that says 行き already is not followed by another.
    QString destination = headsign;
    for (const QString& suffix : {QStringLiteral("行き"), QStringLiteral("ゆき"), QStringLiteral("行")})
        if (destination.endsWith(suffix) && destination.size() > suffix.size()) {
            // Only one ending is cut: 市役所行き becomes 市役所, and the greeting below adds 行き again.
            destination.chop(suffix.size());
            break;
        }
    std::vector<TapeEntry> entries;
    // Row 0 is where the trip starts, so n readings give n - 1 entries; with two readings the
    // single entry carries both the greeting and the terminus wording.
    for (qsizetype row = 1; row < readings.size(); ++row) {
        const bool last = row == readings.size() - 1;
        QString text = last ? QStringLiteral("次は、終点、%1です。").arg(readings[row])
                            : QStringLiteral("次は、%1です。").arg(readings[row]);
        if (row == 1)
            text = QStringLiteral("ご乗車ありがとうございます。このバスは、%1行きです。").arg(destination) + text;
        entries.push_back(TapeEntry{text, 1, 1});
    }
    return entries;
}

} // namespace Gtfs
