/*
 * Loads a transit feed into linked arrays of stops, routes, trips and calls, with fares and
 * readings on request. FeedLoader fetches each file from the source, has CsvTable parse it and
 * turns its rows into records that refer to each other by array index. The text in those records
 * is a view into the parsed tables, so the feed keeps the tables for as long as it lives. Files
 * are loaded in an order that lets each id be looked up when it is met, and the first error ends
 * the load.
 */
#include "routedata/gtfs/Feed.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Gtfs {

namespace {

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "3.0" or "12a" leaves end short and gives nothing. A leading plus sign and a value outside int
// are refused as well.
std::optional<int> integerOf(std::string_view text)
{
    text = trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> numberOf(std::string_view text)
{
    text = trimmed(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan" as numbers; isfinite() keeps them out of coordinates,
    // distances and prices.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "H:MM:SS" or "HH:MM:SS", hours past 24 allowed.
std::optional<int> secondsOf(std::string_view text)
{
    text = trimmed(text);
    const std::size_t first = text.find(':');
    // Without a first colon the search for the second is skipped and npos is passed on, so both
    // cases end at the one test below.
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    // Each part goes through integerOf(), so a surplus colon is refused there: in "8:05:00:00" the
    // seconds would be "00:00". Single digits pass, as in "8:5:0".
    const auto hours = integerOf(text.substr(0, first));
    const auto minutes = integerOf(text.substr(first + 1, second - first - 1));
    const auto seconds = integerOf(text.substr(second + 1));
    if (!hours || !minutes || !seconds || *hours < 0 || *hours > 240 || *minutes < 0 || *minutes > 59 || *seconds < 0
        || *seconds > 59)
        return std::nullopt;
    // "25:10:00" gives 90000 + 600 = 90600, a time after midnight that still sorts behind the
    // evening before it. With hours capped at 240 the sum stays far inside int.
    return *hours * 3600 + *minutes * 60 + *seconds;
}

} // namespace

QString textOf(std::string_view view)
{
    // The result is a copy of its own and may outlive the feed. Bytes that are not valid UTF-8
    // become replacement characters instead of an error.
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

// Reads the feed's files one after another into the feed, stopping at the first error.
class FeedLoader {
public:
    FeedLoader(const FeedSource& source, Feed& feed) : m_source(source), m_feed(feed) {}

    std::optional<FeedError> load(Feed::Parts parts)
    {
        // The order matters: trips look up their route, and calls look up both their trip and
        // their stop, in the indexes filled by the steps before them.
        for (auto step : {&FeedLoader::loadStops, &FeedLoader::loadRoutes, &FeedLoader::loadTrips,
                          &FeedLoader::loadCalls}) {
            if (auto error = (this->*step)())
                return error;
        }
        // Patterns needs no fares or readings, so a feed loaded this way leaves them empty and
        // errors in those files are not noticed.
        if (parts == Feed::Parts::Patterns)
            return std::nullopt;
        // Fares come first because the rules and the child prices find their fare through
        // m_fareIndex.
        for (auto step : {&FeedLoader::loadFares, &FeedLoader::loadFareRules, &FeedLoader::loadChildFares,
                          &FeedLoader::loadReadings}) {
            if (auto error = (this->*step)())
                return error;
        }
        return std::nullopt;
    }

private:
    // The table of a file, or an error; nullptr without error for a missing optional file.
    const CsvTable* table(const QString& name, bool required, std::optional<FeedError>& error)
    {
        // Callers have three outcomes to tell apart: a table, nullptr with error set, and nullptr
        // with error still empty for an optional file that is absent. Returning error after
        // nullptr therefore covers both a failure and a file that may be missing.
        FeedSource::File file = m_source.read(name);
        if (file.error) {
            error = file.error;
            return nullptr;
        }
        if (!file.bytes) {
            if (required)
                error = FeedError{name, 0, 0, {}, QStringLiteral("フィードにこのファイルがありません。")};
            return nullptr;
        }
        auto parsed = CsvTable::parse(name, std::move(*file.bytes));
        if (auto* failure = std::get_if<FeedError>(&parsed)) {
            error = *failure;
            return nullptr;
        }
        // The table moves into the feed before any view is taken from it, since the records keep
        // views into its bytes. loadChildFares() goes on using its table after another one has
        // been added here, so m_tables has to keep its elements in place as it grows.
        CsvTable& kept = m_feed.m_tables.emplace_back(std::move(std::get<CsvTable>(parsed)));
        // An optional file without a header is not an error and is returned as it is, so callers
        // test hasHeader() before they ask for columns.
        if (!kept.hasHeader() && required) {
            error = kept.fileError(QStringLiteral("見出しの行がありません。"));
            return nullptr;
        }
        return &kept;
    }

    // The positions of the columns, or an error naming the first required one missing.
    std::optional<FeedError> columns(const CsvTable& table, std::initializer_list<std::pair<const char*, bool>> names,
                                     std::vector<int>& found)
    {
        // The positions come out in the order of names, so the caller's c[0] is the first name it
        // listed. Adding a name in the middle of such a list shifts every index after it.
        found.clear();
        for (const auto& [name, required] : names) {
            const int column = table.column(name);
            if (column < 0 && required && table.hasHeader())
                return table.fileError(QStringLiteral("必要な列 %1 が見出しにありません。").arg(QLatin1String(name)));
            // An absent optional column is stored as -1, which field() reads as an empty cell in
            // every row; callers need no separate case for it.
            found.push_back(column);
        }
        return std::nullopt;
    }

    // A required cell that is empty.
    static std::optional<FeedError> requireValue(const CsvTable& table, qsizetype row, int column)
    {
        // A cell of blanks and tabs counts as empty, as the ids are stored trimmed. A row too
        // short to reach the column is caught here too.
        if (trimmed(table.field(row, column)).empty())
            return table.errorAt(row, column, QStringLiteral("値がありません。"));
        return std::nullopt;
    }

    // An optional whole number: empty gives fallback.
    static std::optional<FeedError> integerCell(const CsvTable& table, qsizetype row, int column, int& value,
                                                int fallback)
    {
        // Only an empty cell gets the fallback; text that is no whole number is an error, so a
        // typing mistake does not turn silently into the default.
        const std::string_view text = trimmed(table.field(row, column));
        if (text.empty()) {
            value = fallback;
            return std::nullopt;
        }
        const auto number = integerOf(text);
        if (!number)
            return table.errorAt(row, column,
                                 QStringLiteral("整数ではありません: 「%1」").arg(textOf(text)));
        value = *number;
        return std::nullopt;
    }

    std::optional<FeedError> loadStops()
    {
        std::optional<FeedError> error;
        const CsvTable* stops = table(QStringLiteral("stops.txt"), true, error);
        if (!stops)
            return error;
        std::vector<int> c;
        if (auto missing = columns(*stops, {{"stop_id", true}, {"stop_name", false}, {"zone_id", false},
                                            {"parent_station", false}, {"location_type", false},
                                            {"stop_lat", false}, {"stop_lon", false}},
                                   c))
            return missing;
        m_feed.stops.reserve(std::size_t(stops->rowCount()));
        for (qsizetype r = 0; r < stops->rowCount(); ++r) {
            if (auto empty = requireValue(*stops, r, c[0]))
                return empty;
            // A coordinate that cannot be read is left without a value and does not stop the load,
            // unlike a bad location_type. The parent station stays a plain id here, because its
            // own row may come later in the file.
            Stop stop{trimmed(stops->field(r, c[0])), trimmed(stops->field(r, c[1])), trimmed(stops->field(r, c[2])),
                      trimmed(stops->field(r, c[3])), 0, numberOf(stops->field(r, c[5])),
                      numberOf(stops->field(r, c[6]))};
            if (auto bad = integerCell(*stops, r, c[4], stop.locationType, 0))
                return bad;
            // The index stored is the position the stop is about to take, so this has to run
            // before push_back. emplace() reports false for an id already present, and the load
            // ends there.
            if (!m_feed.m_stopIndex.emplace(stop.id, int(m_feed.stops.size())).second)
                return stops->errorAt(r, c[0], QStringLiteral("同じ stop_id がもう一度あります: 「%1」").arg(textOf(stop.id)));
            m_feed.stops.push_back(stop);
        }
        return std::nullopt;
    }

    std::optional<FeedError> loadRoutes()
    {
        std::optional<FeedError> error;
        const CsvTable* routes = table(QStringLiteral("routes.txt"), true, error);
        if (!routes)
            return error;
        std::vector<int> c;
        if (auto missing = columns(*routes, {{"route_id", true}, {"route_short_name", false}, {"route_long_name", false}}, c))
            return missing;
        for (qsizetype r = 0; r < routes->rowCount(); ++r) {
            if (auto empty = requireValue(*routes, r, c[0]))
                return empty;
            // Both names are optional and may be empty; only the id must have a value.
            const Route route{trimmed(routes->field(r, c[0])), trimmed(routes->field(r, c[1])),
                              trimmed(routes->field(r, c[2]))};
            if (!m_feed.m_routeIndex.emplace(route.id, int(m_feed.routes.size())).second)
                return routes->errorAt(r, c[0], QStringLiteral("同じ route_id がもう一度あります: 「%1」").arg(textOf(route.id)));
            m_feed.routes.push_back(route);
        }
        return std::nullopt;
    }

    std::optional<FeedError> loadTrips()
    {
        std::optional<FeedError> error;
        const CsvTable* trips = table(QStringLiteral("trips.txt"), true, error);
        if (!trips)
            return error;
        std::vector<int> c;
        if (auto missing = columns(*trips, {{"trip_id", true}, {"route_id", true}, {"trip_headsign", false},
                                            {"direction_id", false}},
                                   c))
            return missing;
        m_feed.trips.reserve(std::size_t(trips->rowCount()));
        for (qsizetype r = 0; r < trips->rowCount(); ++r) {
            // Both ids are checked before the lookup, so that an empty route_id is reported as a
            // missing value and not as an unknown route.
            for (int column : {c[0], c[1]})
                if (auto empty = requireValue(*trips, r, column))
                    return empty;
            // The route is resolved to its index at once, with -1 for an id that routes.txt lacks.
            // The trip's range of calls is filled in later by groupCalls().
            Trip trip{trimmed(trips->field(r, c[0])), m_feed.routeIndex(trimmed(trips->field(r, c[1]))),
                      trimmed(trips->field(r, c[2])), trimmed(trips->field(r, c[3]))};
            if (trip.route < 0)
                return trips->errorAt(r, c[1], QStringLiteral("routes.txt にない route_id です: 「%1」")
                                                   .arg(textOf(trimmed(trips->field(r, c[1])))));
            if (!m_feed.m_tripIndex.emplace(trip.id, int(m_feed.trips.size())).second)
                return trips->errorAt(r, c[0], QStringLiteral("同じ trip_id がもう一度あります: 「%1」").arg(textOf(trip.id)));
            m_feed.trips.push_back(trip);
        }
        return std::nullopt;
    }

    std::optional<FeedError> loadCalls()
    {
        std::optional<FeedError> error;
        const CsvTable* times = table(QStringLiteral("stop_times.txt"), true, error);
        if (!times)
            return error;
        std::vector<int> c;
        if (auto missing = columns(*times, {{"trip_id", true}, {"stop_id", true}, {"stop_sequence", true},
                                            {"arrival_time", false}, {"departure_time", false},
                                            {"pickup_type", false}, {"drop_off_type", false},
                                            {"shape_dist_traveled", false}},
                                   c))
            return missing;
        // Kept apart from c because it may come from the other spelling. If neither column exists
        // it stays -1, and every call is left without a distance.
        int distance = c[7];
        // A misspelt distance column, as some published feeds have it.
        if (distance < 0)
            distance = times->column("shape_dist_travel");
        // The name actually found is recorded, whichever of the two spellings it was.
        if (distance >= 0)
            m_feed.distanceColumn = QString::fromStdString(times->columnName(distance));
        m_feed.calls.reserve(std::size_t(times->rowCount()));
        for (qsizetype r = 0; r < times->rowCount(); ++r)
            if (auto bad = loadCall(*times, r, c, distance))
                return bad;
        return groupCalls(*times);
    }

    std::optional<FeedError> loadCall(const CsvTable& times, qsizetype r, const std::vector<int>& c, int distance)
    {
        for (int column : {c[0], c[1], c[2]})
            if (auto empty = requireValue(times, r, column))
                return empty;
        Call call;
        // The ids become indexes here, so code that walks the calls needs no further lookup by
        // text.
        call.trip = m_feed.tripIndex(trimmed(times.field(r, c[0])));
        if (call.trip < 0)
            return times.errorAt(r, c[0], QStringLiteral("trips.txt にない trip_id です: 「%1」")
                                              .arg(textOf(trimmed(times.field(r, c[0])))));
        call.stop = m_feed.stopIndex(trimmed(times.field(r, c[1])));
        if (call.stop < 0)
            return times.errorAt(r, c[1], QStringLiteral("stops.txt にない stop_id です: 「%1」")
                                              .arg(textOf(trimmed(times.field(r, c[1])))));
        if (auto bad = integerCell(times, r, c[2], call.sequence, 0))
            return bad;
        // An empty time is allowed and leaves its member as Call sets it; a time that is present
        // but malformed is an error. Arrival and departure are handled apart, and neither is
        // filled in from the other.
        for (auto [column, target] : {std::pair{c[3], &call.arrival}, std::pair{c[4], &call.departure}}) {
            const std::string_view text = trimmed(times.field(r, column));
            if (text.empty())
                continue;
            const auto seconds = secondsOf(text);
            if (!seconds)
                return times.errorAt(r, column, QStringLiteral("時刻(H:MM:SS)ではありません: 「%1」").arg(textOf(text)));
            *target = *seconds;
        }
        if (auto bad = integerCell(times, r, c[5], call.pickupType, 0))
            return bad;
        if (auto bad = integerCell(times, r, c[6], call.dropOffType, 0))
            return bad;
        // With distance at -1 the cell reads as empty. A value that is present has to be a number,
        // unlike the coordinates of a stop.
        const std::string_view shape = trimmed(times.field(r, distance));
        if (!shape.empty()) {
            call.distance = numberOf(shape);
            if (!call.distance)
                return times.errorAt(r, distance, QStringLiteral("数ではありません: 「%1」").arg(textOf(shape)));
        }
        // Pushed together with the call, so m_rowOfCall[i] is the row of calls[i]. groupCalls()
        // depends on this to name the right line in an error.
        m_rowOfCall.push_back(r);
        m_feed.calls.push_back(call);
        return std::nullopt;
    }

    // Sorts the calls by trip and sequence and gives every trip its range.
    std::optional<FeedError> groupCalls(const CsvTable& times)
    {
        // Positions are sorted instead of the calls themselves, because a call's old position is
        // what leads to its row in m_rowOfCall.
        std::vector<std::size_t> order(m_feed.calls.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const auto& calls = m_feed.calls;
        // The sort is stable, so of two calls with the same trip and sequence the one further down
        // the file comes second, and the error below names that repeated row.
        std::stable_sort(order.begin(), order.end(), [&calls](std::size_t a, std::size_t b) {
            return calls[a].trip != calls[b].trip ? calls[a].trip < calls[b].trip
                                                  : calls[a].sequence < calls[b].sequence;
        });
        std::vector<Call> sorted;
        sorted.reserve(calls.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const Call& call = calls[order[i]];
            // Sorting has put equal trip and sequence pairs next to each other, so comparing with
            // the last call kept finds every duplicate.
            if (!sorted.empty() && sorted.back().trip == call.trip && sorted.back().sequence == call.sequence)
                return times.errorAt(m_rowOfCall[order[i]], times.column("stop_sequence"),
                                     QStringLiteral("この便に同じ stop_sequence がもう一度あります: %1").arg(call.sequence));
            sorted.push_back(call);
        }
        // From here on m_rowOfCall no longer matches the calls, so errors that need a row have to
        // be raised before this.
        m_feed.calls = std::move(sorted);
        for (qsizetype i = 0; i < qsizetype(m_feed.calls.size());) {
            Trip& trip = m_feed.trips[std::size_t(m_feed.calls[std::size_t(i)].trip)];
            // The range is half open. If trip 0 has three calls and trip 2 has two, they get 0 to
            // 3 and 3 to 5, while trip 1 without calls is not visited and keeps its initial range.
            trip.firstCall = i;
            while (i < qsizetype(m_feed.calls.size()) && &m_feed.trips[std::size_t(m_feed.calls[std::size_t(i)].trip)] == &trip)
                ++i;
            trip.endCall = i;
        }
        return std::nullopt;
    }

    std::optional<FeedError> loadFares()
    {
        std::optional<FeedError> error;
        const CsvTable* fares = table(QStringLiteral("fare_attributes.txt"), false, error);
        // A missing or empty file ends here with no error and leaves the feed without fares; a
        // read or parse failure is passed on.
        if (!fares || !fares->hasHeader())
            return error;
        std::vector<int> c;
        if (auto missing = columns(*fares, {{"fare_id", true}, {"price", true}}, c))
            return missing;
        for (qsizetype r = 0; r < fares->rowCount(); ++r) {
            if (auto empty = requireValue(*fares, r, c[0]))
                return empty;
            const auto price = priceOf(*fares, r, c[1]);
            if (auto* bad = std::get_if<FeedError>(&price))
                return *bad;
            // The child price starts out unset; loadChildFares() may fill it in later.
            const Fare fare{trimmed(fares->field(r, c[0])), std::get<int>(price), std::nullopt};
            if (!m_fareIndex.emplace(fare.id, int(m_feed.fares.size())).second)
                return fares->errorAt(r, c[0], QStringLiteral("同じ fare_id がもう一度あります: 「%1」").arg(textOf(fare.id)));
            m_feed.fares.push_back(fare);
        }
        return std::nullopt;
    }

    // A price in yen: a number of at least 0, rounded to the yen.
    static std::variant<int, FeedError> priceOf(const CsvTable& table, qsizetype r, int column)
    {
        const std::string_view text = trimmed(table.field(r, column));
        const auto price = numberOf(text);
        // An empty price is refused as well, since numberOf() gives nothing for it. The upper
        // limit keeps the rounded result inside int.
        if (!price || *price < 0 || *price > 1e9)
            return table.errorAt(r, column, QStringLiteral("運賃が数ではありません: 「%1」").arg(textOf(text)));
        // Halves round away from zero: 210.4 becomes 210 and 210.5 becomes 211.
        return int(std::lround(*price));
    }

    int fareIndex(const CsvTable& table, qsizetype r, int column, std::optional<FeedError>& error) const
    {
        // An empty id is never in the index, as loadFares() refuses it, so callers need no check
        // of their own for an empty cell.
        const std::string_view id = trimmed(table.field(r, column));
        const auto found = m_fareIndex.find(id);
        if (found == m_fareIndex.end()) {
            error = table.errorAt(r, column, QStringLiteral("fare_attributes.txt にない fare_id です: 「%1」").arg(textOf(id)));
            return -1;
        }
        return found->second;
    }

    std::optional<FeedError> loadFareRules()
    {
        std::optional<FeedError> error;
        const CsvTable* rules = table(QStringLiteral("fare_rules.txt"), false, error);
        if (!rules || !rules->hasHeader())
            return error;
        std::vector<int> c;
        if (auto missing = columns(*rules, {{"fare_id", true}, {"route_id", false}, {"origin_id", false},
                                            {"destination_id", false}, {"contains_id", false}},
                                   c))
            return missing;
        m_feed.fareRules.reserve(std::size_t(rules->rowCount()));
        for (qsizetype r = 0; r < rules->rowCount(); ++r) {
            // The error variable is still empty at this point, so it is set only when the lookup
            // fails.
            const int fare = fareIndex(*rules, r, c[0], error);
            if (fare < 0)
                return error;
            // Route and zone ids are taken as text without checking that they exist. An empty one
            // stays empty, which FareLookup reads as matching anything.
            m_feed.fareRules.push_back(FareRule{fare, trimmed(rules->field(r, c[1])), trimmed(rules->field(r, c[2])),
                                                trimmed(rules->field(r, c[3])), trimmed(rules->field(r, c[4]))});
        }
        return std::nullopt;
    }

    // Child prices: the rider category whose name reads as a child's.
    std::optional<FeedError> loadChildFares()
    {
        std::optional<FeedError> error;
        const CsvTable* prices = table(QStringLiteral("fare_rider_categories.txt"), false, error);
        if (!prices || !prices->hasHeader())
            return error;
        std::vector<int> c;
        if (auto missing = columns(*prices, {{"fare_id", true}, {"rider_category_id", true}, {"price", true}}, c))
            return missing;
        std::vector<std::string_view> childCategories;
        if (auto failed = childCategoryIds(childCategories))
            return failed;
        for (qsizetype r = 0; r < prices->rowCount(); ++r) {
            // Rows of other categories are passed over before their fare and price are read, so
            // mistakes in those rows do not stop the load.
            const std::string_view category = trimmed(prices->field(r, c[1]));
            if (std::find(childCategories.begin(), childCategories.end(), category) == childCategories.end())
                continue;
            const int fare = fareIndex(*prices, r, c[0], error);
            if (fare < 0)
                return error;
            const auto price = priceOf(*prices, r, c[2]);
            if (auto* bad = std::get_if<FeedError>(&price))
                return *bad;
            // If several child categories price the same fare, the last row wins. One child price
            // anywhere sets hasChildFares, though other fares may still lack theirs;
            // FareLookup::priceOf() halves the adult price for those.
            m_feed.fares[std::size_t(fare)].childPrice = std::get<int>(price);
            m_feed.hasChildFares = true;
        }
        return std::nullopt;
    }

    // The categories of rider_categories.txt named as children; without that file, the
    // category number 3, which the format gives to children.
    std::optional<FeedError> childCategoryIds(std::vector<std::string_view>& ids)
    {
        std::optional<FeedError> error;
        const CsvTable* categories = table(QStringLiteral("rider_categories.txt"), false, error);
        // A missing file is not the end here, so a real error has to be told apart from nullptr
        // before the default applies.
        if (error)
            return error;
        if (!categories || !categories->hasHeader()) {
            ids.push_back("3");
            return std::nullopt;
        }
        const int id = categories->column("rider_category_id");
        if (id < 0)
            return categories->fileError(QStringLiteral("必要な列 rider_category_id が見出しにありません。"));
        std::vector<int> names;
        // Whichever of these columns exist are searched; a missing one reads as empty text and
        // matches nothing. If the file names no child category, ids stays empty and no child price
        // is taken.
        for (const char* name : {"rider_category_name", "rider_category_description", "rider_category_desc"})
            names.push_back(categories->column(name));
        for (qsizetype r = 0; r < categories->rowCount(); ++r) {
            for (int column : names)
                if (readsAsChild(textOf(categories->field(r, column)))) {
                    ids.push_back(trimmed(categories->field(r, id)));
                    // One match is enough; going on could add the same id again for the next
                    // column.
                    break;
                }
        }
        return std::nullopt;
    }

    static bool readsAsChild(const QString& name)
    {
        static const char16_t* const words[] = {u"小学生", u"小児", u"小人", u"こども", u"子ども", u"子供"};
        // The word may stand anywhere in the name, and Latin letters match in either case, so
        // "Children" is found as well.
        for (const char16_t* word : words)
            if (name.contains(QStringView(word)))
                return true;
        return name.contains(QLatin1String("child"), Qt::CaseInsensitive);
    }

    std::optional<FeedError> loadReadings()
    {
        std::optional<FeedError> error;
        const CsvTable* translations = table(QStringLiteral("translations.txt"), false, error);
        if (!translations || !translations->hasHeader())
            return error;
        // A trans_id column marks the older layout of the file, which has none of the table and
        // field columns required below.
        if (translations->column("trans_id") >= 0)
            return loadOldReadings(*translations);
        std::vector<int> c;
        if (auto missing = columns(*translations, {{"table_name", true}, {"field_name", true}, {"language", true},
                                                   {"translation", true}, {"record_id", false}, {"field_value", false}},
                                   c))
            return missing;
        Readings& readings = m_feed.readings;
        for (qsizetype r = 0; r < translations->rowCount(); ++r) {
            if (trimmed(translations->field(r, c[2])) != "ja-Hrkt")
                continue;
            const std::string_view table = trimmed(translations->field(r, c[0]));
            const std::string_view field = trimmed(translations->field(r, c[1]));
            const std::string_view reading = trimmed(translations->field(r, c[3]));
            const std::string_view record = trimmed(translations->field(r, c[4]));
            const std::string_view value = trimmed(translations->field(r, c[5]));
            // Only the two names that are spoken matter. Translations of other tables and fields
            // are skipped, even when they are in ja-Hrkt.
            const bool stopName = table == "stops" && field == "stop_name";
            const bool headsign = table == "trips" && field == "trip_headsign";
            if (!stopName && !headsign)
                continue;
            // A row with a record id applies to that stop or trip alone, and its field_value is
            // then ignored. Without one, the reading applies to every equal text, and stop names
            // and headsigns share the one map. emplace() keeps the first reading for a key, so
            // later repeats have no effect.
            if (!record.empty())
                (stopName ? readings.stopById : readings.headsignByTrip).emplace(record, reading);
            else if (!value.empty())
                readings.byText.emplace(value, reading);
        }
        return std::nullopt;
    }

    std::optional<FeedError> loadOldReadings(const CsvTable& translations)
    {
        std::vector<int> c;
        if (auto missing = columns(translations, {{"trans_id", true}, {"lang", true}, {"translation", true}}, c))
            return missing;
        // In this layout trans_id holds the original text itself, so the readings go into byText
        // and are found by the shown name. Nothing here says whether the text is a stop name or a
        // headsign.
        for (qsizetype r = 0; r < translations.rowCount(); ++r)
            if (trimmed(translations.field(r, c[1])) == "ja-Hrkt")
                m_feed.readings.byText.emplace(trimmed(translations.field(r, c[0])), trimmed(translations.field(r, c[2])));
        return std::nullopt;
    }

    const FeedSource& m_source;
    Feed& m_feed;
    // Needed only while loading. Its keys are views into tables held by the feed, so the feed has
    // to outlive the loader.
    std::unordered_map<std::string_view, int> m_fareIndex;
    std::vector<qsizetype> m_rowOfCall;
};

std::variant<Feed, FeedError> Feed::load(const FeedSource& source, Parts parts)
{
    Feed feed;
    // The loader fills the local feed by reference. On an error the partly filled feed is dropped,
    // so a caller gets either a complete feed or the reason.
    FeedLoader loader(source, feed);
    if (auto error = loader.load(parts))
        return *error;
    // The views in the records stay valid when the feed is moved out, because they point into the
    // byte arrays' heap buffers, which go along with the tables.
    return feed;
}

int Feed::stopIndex(std::string_view id) const
{
    // The keys were trimmed when stored and are compared byte for byte, so the id has to be passed
    // without surrounding blanks. The same holds for trips and routes below.
    const auto found = m_stopIndex.find(id);
    return found == m_stopIndex.end() ? -1 : found->second;
}

int Feed::tripIndex(std::string_view id) const
{
    const auto found = m_tripIndex.find(id);
    return found == m_tripIndex.end() ? -1 : found->second;
}

int Feed::routeIndex(std::string_view id) const
{
    const auto found = m_routeIndex.find(id);
    return found == m_routeIndex.end() ? -1 : found->second;
}

} // namespace Gtfs
