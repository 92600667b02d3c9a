#pragma once
// The fare between two stops of one route by GTFS fares v1: a fare_rules row matches
// when its route_id, origin_id and destination_id each equal the trip's route and the
// zones of the boarding and alighting stops, or are empty; a fare that no rule names
// applies to every trip. The most specific match wins: route + origin + destination,
// then origin + destination, then the other partial matches, then route alone, then a
// rule with nothing in it, then fares without rules. Rules that name contains_id zones
// are not used (they need the zones a ride passes, which a board cannot tell).
#include "routedata/gtfs/Feed.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Gtfs {

class FareLookup {
public:
    FareLookup(const Feed& feed, int route, bool child);

    struct Price {
        std::optional<int> fare;  // the higher where several match; nothing without a match
        std::vector<int> several; // the distinct prices, when more than one matched
    };
    Price between(int originStop, int destinationStop) const;

    int rulesWithContains() const { return m_rulesWithContains; }
    // Child fares are half the adult ones: the feed gives no child prices.
    bool childHalved() const { return m_child && !m_feed.hasChildFares; }

private:
    int priceOf(int fare) const;

    struct ZonePair {
        std::string_view origin;
        std::string_view destination;
        bool operator==(const ZonePair&) const = default;
    };
    struct ZonePairHash {
        std::size_t operator()(const ZonePair& pair) const noexcept;
    };

    const Feed& m_feed;
    bool m_child = false;
    std::unordered_map<ZonePair, std::vector<const FareRule*>, ZonePairHash> m_rules; // of this route or any
    std::vector<int> m_faresWithoutRules;
    int m_rulesWithContains = 0;
};

} // namespace Gtfs
