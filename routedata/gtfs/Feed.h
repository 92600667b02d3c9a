#pragma once
// The parts of a GTFS-JP feed that make a route on the board: stops with their zones
// and positions, routes, trips, each trip's stop times, the fares of GTFS fares v1
// (fare_attributes, fare_rules, and fare_rider_categories where the feed has them) and
// the readings of translations.txt. Text is held as views into the files' bytes, which
// the feed keeps.
#include "routedata/gtfs/CsvTable.h"
#include "routedata/gtfs/FeedSource.h"

#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Gtfs {

struct Stop {
    std::string_view id;
    std::string_view name;
    std::string_view zone;
    std::string_view parent;
    int locationType = 0;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

struct Route {
    std::string_view id;
    std::string_view shortName;
    std::string_view longName;
};

struct Trip {
    std::string_view id;
    int route = -1; // index into Feed::routes
    std::string_view headsign;
    std::string_view direction; // "0", "1" or empty
    qsizetype firstCall = 0;    // the trip's calls are Feed::calls[firstCall, endCall)
    qsizetype endCall = 0;
};

struct Call {
    int trip = -1;
    int stop = -1;
    int sequence = 0;
    int arrival = -1;   // seconds from the service day's midnight (past 24 h for late trips); -1: not given
    int departure = -1;
    int pickupType = 0;
    int dropOffType = 0;
    std::optional<double> distance; // shape_dist_traveled, in the feed's unit
};

struct Fare {
    std::string_view id;
    int price = 0;
    std::optional<int> childPrice; // from fare_rider_categories.txt
};

struct FareRule {
    int fare = -1; // index into Feed::fares
    std::string_view route;
    std::string_view origin;
    std::string_view destination;
    std::string_view contains;
};

// A text's reading (ja-Hrkt) in either form of translations.txt.
struct Readings {
    std::unordered_map<std::string_view, std::string_view> byText;      // trans_id or field_value
    std::unordered_map<std::string_view, std::string_view> stopById;    // record_id of stops.stop_name
    std::unordered_map<std::string_view, std::string_view> headsignByTrip;
};

class Feed {
public:
    enum class Parts {
        Patterns, // stops, routes, trips, stop times
        Route     // and fares and translations
    };

    static std::variant<Feed, FeedError> load(const FeedSource& source, Parts parts);

    std::vector<Stop> stops;
    std::vector<Route> routes;
    std::vector<Trip> trips;
    std::vector<Call> calls; // grouped by trip, each trip's in stop_sequence order
    std::vector<Fare> fares;
    std::vector<FareRule> fareRules;
    bool hasChildFares = false; // fare_rider_categories.txt gave a child price
    Readings readings;
    QString distanceColumn; // the header name the distances came from, empty without

    int stopIndex(std::string_view id) const;
    int tripIndex(std::string_view id) const;
    int routeIndex(std::string_view id) const;

private:
    std::deque<CsvTable> m_tables; // the bytes every view points into (never moved)
    std::unordered_map<std::string_view, int> m_stopIndex;
    std::unordered_map<std::string_view, int> m_tripIndex;
    std::unordered_map<std::string_view, int> m_routeIndex;

    friend class FeedLoader;
};

// Text of a view, as UTF-8.
QString textOf(std::string_view view);

} // namespace Gtfs
