#pragma once
// The stop patterns of a feed: a route's trips that call at the same stops in the same
// order, one entry each, sorted by route, direction, and most trips first.
#include "routedata/gtfs/Feed.h"

#include <QString>
#include <vector>

namespace Gtfs {

struct Pattern {
    int route = -1;        // index into Feed::routes
    int routePosition = 0; // 1-based position of the route among the routes listed
    std::string_view direction;
    std::string_view headsign; // of the first trip
    int firstTrip = -1;        // the trip to pass back: the first of the pattern in trips.txt
    int tripCount = 0;
    int stopCount = 0;
};

std::vector<Pattern> patternsOf(const Feed& feed);

// The pattern of route_id (and direction_id when given) run by the most trips; nullptr
// when the route has no trip with stop times.
const Pattern* mostFrequent(const std::vector<Pattern>& patterns, const Feed& feed, std::string_view route,
                            const QString& direction);

// The stop whose name is shown for a stop: its parent station where it is a pole of
// one (location_type 0 with parent_station), else itself.
int shownStop(const Feed& feed, int stop);
std::string_view shownName(const Feed& feed, int stop);

// One line of the list: route_id, 系統番号, 系統名, 行先, 方向, 停留所数, 始点 → 終点,
// 便数, trip_id, separated by tabs.
QString listLine(const Feed& feed, const Pattern& pattern);
QString listHeader();

} // namespace Gtfs
