/*
 * Groups a feed's trips into stop patterns, picks one among them and formats them for a list.
 * patternsOf() needs trips whose calls are already grouped and in order; its sorted result serves
 * mostFrequent() and listLine(), which go back to the feed through the indexes a pattern holds.
 * The feed must therefore outlive the patterns, with its order unchanged, since their texts are
 * views into its bytes too.
 */
#include "routedata/gtfs/Patterns.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace Gtfs {

namespace {

// Repeated stops stay in the list, so a loop calling twice at a stop differs from a trip calling
// once. These are the called stops, not their parents, so another pole of the same station makes
// another pattern.
std::vector<int> stopsOf(const Feed& feed, const Trip& trip)
{
    std::vector<int> stops;
    stops.reserve(std::size_t(trip.endCall - trip.firstCall));
    for (qsizetype c = trip.firstCall; c < trip.endCall; ++c)
        stops.push_back(feed.calls[std::size_t(c)].stop);
    return stops;
}

} // namespace

int shownStop(const Feed& feed, int stop)
{
    const Stop& pole = feed.stops[std::size_t(stop)];
    if (pole.locationType == 0 && !pole.parent.empty()) {
        // One step up is taken at most, and a parent that is not found or has no name leaves the
        // stop itself.
        const int parent = feed.stopIndex(pole.parent);
        if (parent >= 0 && !feed.stops[std::size_t(parent)].name.empty())
            return parent;
    }
    return stop;
}

std::string_view shownName(const Feed& feed, int stop)
{
    return feed.stops[std::size_t(shownStop(feed, stop))].name;
}

std::vector<Pattern> patternsOf(const Feed& feed)
{
    using Key = std::tuple<int, std::string_view, std::vector<int>>;
    std::map<Key, Pattern> byKey;
    for (int t = 0; t < int(feed.trips.size()); ++t) {
        const Trip& trip = feed.trips[std::size_t(t)];
        if (trip.endCall <= trip.firstCall)
            continue;
        // The headsign is not in the key: trips differing only there share one pattern.
        Pattern& pattern = byKey[Key{trip.route, trip.direction, stopsOf(feed, trip)}];
        if (pattern.tripCount++ == 0) {
            pattern.route = trip.route;
            pattern.direction = trip.direction;
            pattern.headsign = trip.headsign;
            pattern.firstTrip = t;
            pattern.stopCount = int(trip.endCall - trip.firstCall);
        }
    }
    std::vector<Pattern> patterns;
    patterns.reserve(byKey.size());
    for (auto& entry : byKey)
        patterns.push_back(entry.second);
    std::sort(patterns.begin(), patterns.end(), [&feed](const Pattern& a, const Pattern& b) {
        const std::string_view routeA = feed.routes[std::size_t(a.route)].id;
        const std::string_view routeB = feed.routes[std::size_t(b.route)].id;
        if (routeA != routeB)
            return routeA < routeB;
        if (a.direction != b.direction)
            return a.direction < b.direction;
        if (a.tripCount != b.tripCount)
            return a.tripCount > b.tripCount;
        // No two patterns share a first trip, so this settles the remaining ties and the order is
        // the same on every run.
        return a.firstTrip < b.firstTrip;
    });
    int position = 0;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        // Patterns of routes A, A, B in sorted order get 1, 1, 2, so the sort has to come first.
        if (i == 0 || patterns[i].route != patterns[i - 1].route)
            ++position;
        patterns[i].routePosition = position;
    }
    return patterns;
}

const Pattern* mostFrequent(const std::vector<Pattern>& patterns, const Feed& feed, std::string_view route,
                            const QString& direction)
{
    const Pattern* best = nullptr;
    for (const Pattern& pattern : patterns) {
        if (feed.routes[std::size_t(pattern.route)].id != route)
            continue;
        if (!direction.isEmpty() && textOf(pattern.direction) != direction)
            continue;
        // The strict comparison keeps the earlier pattern on equal counts. The pointer leads into
        // patterns, so it holds only while that vector stays unchanged.
        if (!best || pattern.tripCount > best->tripCount)
            best = &pattern;
    }
    return best;
}

QString listHeader()
{
    return QStringLiteral("route_id\t系統番号\t系統名\t行先\t方向\t停留所数\t始点 → 終点\t便数\ttrip_id");
}

QString listLine(const Feed& feed, const Pattern& pattern)
{
    const Route& route = feed.routes[std::size_t(pattern.route)];
    const Trip& trip = feed.trips[std::size_t(pattern.firstTrip)];
    // patternsOf() skips trips without calls, so a first and a last call exist here, and their
    // stops hold for the pattern's other trips too.
    const int first = feed.calls[std::size_t(trip.firstCall)].stop;
    const int last = feed.calls[std::size_t(trip.endCall - 1)].stop;
    return QStringList{textOf(route.id),
                       textOf(route.shortName),
                       textOf(route.longName),
                       textOf(pattern.headsign),
                       textOf(pattern.direction),
                       QString::number(pattern.stopCount),
                       textOf(shownName(feed, first)) + QStringLiteral(" → ") + textOf(shownName(feed, last)),
                       QString::number(pattern.tripCount),
                       textOf(trip.id)}
        .join(QLatin1Char('\t'));
}

} // namespace Gtfs
