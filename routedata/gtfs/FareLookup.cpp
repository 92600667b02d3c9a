/*
 * Works out what a ride between two stops costs on one route. The constructor filters the feed's
 * rules once and groups them by zone pair; between() looks up at most four pairs, keeps the prices
 * of the best-scoring rules and reports the highest. The rules are held as pointers into the feed,
 * so the feed must outlive the lookup and its fareRules must not change.
 */
#include "routedata/gtfs/FareLookup.h"

#include <algorithm>
#include <functional>

namespace Gtfs {

std::size_t FareLookup::ZonePairHash::operator()(const ZonePair& pair) const noexcept
{
    const std::hash<std::string_view> hash;
    return hash(pair.origin) * 31 + hash(pair.destination);
}

FareLookup::FareLookup(const Feed& feed, int route, bool child) : m_feed(feed), m_child(child)
{
    const std::string_view routeId = feed.routes[std::size_t(route)].id;
    std::vector<bool> named(feed.fares.size(), false);
    for (const FareRule& rule : feed.fareRules) {
        // Marked before any rule is skipped. Otherwise a fare named only by contains_id rules, or
        // only by rules of other routes, would pass for a fare without rules and apply everywhere.
        named[std::size_t(rule.fare)] = true;
        if (!rule.contains.empty()) {
            ++m_rulesWithContains;
            continue;
        }
        if (rule.route.empty() || rule.route == routeId)
            m_rules[ZonePair{rule.origin, rule.destination}].push_back(&rule);
    }
    for (std::size_t f = 0; f < feed.fares.size(); ++f)
        if (!named[f])
            m_faresWithoutRules.push_back(int(f));
}

int FareLookup::priceOf(int fare) const
{
    const Fare& attributes = m_feed.fares[std::size_t(fare)];
    if (!m_child)
        return attributes.price;
    if (attributes.childPrice)
        return *attributes.childPrice;
    // Half the adult fare, a fraction of 10 yen rounded up, as Japanese bus fares are.
    const int half = (attributes.price + 1) / 2;
    // An adult fare of 170 gives 85 and then 90; 200 gives 100 and stays there.
    return (half + 9) / 10 * 10;
}

FareLookup::Price FareLookup::between(int originStop, int destinationStop) const
{
    const std::string_view origin = m_feed.stops[std::size_t(originStop)].zone;
    const std::string_view destination = m_feed.stops[std::size_t(destinationStop)].zone;
    // Specificity: origin and destination weigh more than the route.
    int bestScore = -1;
    std::vector<int> prices;
    const auto consider = [&](const ZonePair& key) {
        const auto found = m_rules.find(key);
        if (found == m_rules.end())
            return;
        for (const FareRule* rule : found->second) {
            // Two zones give 4, one gives 2, none 0, and a route adds 1. Origin alone and
            // destination alone therefore tie, and the prices of both are kept.
            const int score = (rule->origin.empty() ? 0 : 2) + (rule->destination.empty() ? 0 : 2)
                + (rule->route.empty() ? 0 : 1);
            if (score < bestScore)
                continue;
            if (score > bestScore) {
                bestScore = score;
                prices.clear();
            }
            prices.push_back(priceOf(rule->fare));
        }
    };
    // The tests on empty zones keep a stop without a zone from having the same pair looked up
    // twice.
    if (!origin.empty() && !destination.empty())
        consider(ZonePair{origin, destination});
    if (!origin.empty())
        consider(ZonePair{origin, {}});
    if (!destination.empty())
        consider(ZonePair{{}, destination});
    consider(ZonePair{{}, {}});
    if (prices.empty())
        for (int fare : m_faresWithoutRules)
            prices.push_back(priceOf(fare));
    Price price;
    if (prices.empty())
        return price;
    std::sort(prices.begin(), prices.end());
    // Prices are compared after priceOf(): adult fares of 190 and 200 both halve to 100 and count
    // as one child price.
    prices.erase(std::unique(prices.begin(), prices.end()), prices.end());
    price.fare = prices.back();
    if (prices.size() > 1)
        price.several = std::move(prices);
    return price;
}

} // namespace Gtfs
