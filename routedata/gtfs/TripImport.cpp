/*
 * Turns one trip of a loaded feed into fare rows, announcements and row details through a
 * single-use importer whose steps fill one shared result. The rows are made first because the fare
 * step writes into them. The fare grid is built once and drives both the ticket numbering and the
 * fare cells, and the cells need the groups that the numbering leaves behind. A refused trip gives
 * a fresh result that carries the error. The pattern text is added last, on success.
 */
#include "routedata/gtfs/TripImport.h"

#include "base/Cp932.h"
#include "routedata/gtfs/Announcements.h"
#include "routedata/gtfs/FareLookup.h"
#include "routedata/gtfs/Patterns.h"
#include "routedata/gtfs/TicketSections.h"

#include <cmath>
#include <limits>

namespace Gtfs {

namespace {

FeedError refusal(const QString& what)
{
    return FeedError{QStringLiteral("trips.txt"), 0, 0, {}, what};
}

// Great-circle distance in km.
double kmBetween(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double radius = 6371.0088;
    constexpr double toRadians = 3.14159265358979323846 / 180.0;
    const double dLat = (lat2 - lat1) * toRadians;
    const double dLon = (lon2 - lon1) * toRadians;
    // This is the haversine form, which keeps its precision for the short hops between
    // neighbouring stops.
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(lat1 * toRadians) * std::cos(lat2 * toRadians) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root slightly above 1 for nearly opposite points, where asin would
    // give NaN; the cap prevents that.
    return 2 * radius * std::asin(std::min(1.0, std::sqrt(a)));
}

// The trip's fares between every boarding point and every later row.
struct FareGrid {
    // Ascending row numbers; the numbering and the search in fillCells both depend on that order.
    std::vector<int> boardingRows;
    std::vector<std::vector<std::optional<int>>> fares; // [boarding point][row], rows up to and after it

    // Neither index is checked. A row before the boarding point gives nothing, because fareGrid
    // leaves those entries empty.
    std::optional<int> fareTo(int boardingPoint, int row) const { return fares[std::size_t(boardingPoint)][std::size_t(row)]; }
};

// Serves one trip once, since run() moves the result out. It holds references to the feed and its
// trip, so the feed must outlive it.
class TripImporter {
public:
    // Members initialise in declaration order; m_trip stands before m_lookup, so the lookup can
    // already take the trip's route.
    TripImporter(const Feed& feed, int trip, const ImportOptions& options)
        : m_feed(feed), m_trip(feed.trips[std::size_t(trip)]), m_tripIndex(trip), m_options(options),
          m_lookup(feed, m_trip.route, options.child)
    {
    }

    ImportResult run()
    {
        const int count = int(m_trip.endCall - m_trip.firstCall);
        if (count < 2)
            return failed(refusal(QStringLiteral("便 %1 には停留所が%2つしかありません。").arg(textOf(m_trip.id)).arg(count)));
        if (count > FareFile::MaxRows)
            return failed(refusal(QStringLiteral("便 %1 には停留所が%2あり、運賃データは%3停留所までです。")
                                      .arg(textOf(m_trip.id))
                                      .arg(count)
                                      .arg(FareFile::MaxRows)));
        m_result.report.rows = count;
        makeRows();
        const FareGrid grid = fareGrid();
        // Must run before fillCells, which reads the m_groups set here.
        if (auto error = number(grid))
            return failed(*error);
        if (auto error = fillCells(grid))
            return failed(*error);
        makeAnnouncements();
        makeDetails();
        addNotes();
        // A member is not moved implicitly on return, so without the explicit move the whole
        // result would be copied.
        return std::move(m_result);
    }

private:
    const Call& call(int row) const { return m_feed.calls[std::size_t(m_trip.firstCall + row)]; }
    int rowCount() const { return int(m_trip.endCall - m_trip.firstCall); }

    // Starts from an empty result, so rows and report entries gathered before the refusal do not
    // reach the caller.
    ImportResult failed(const FeedError& error)
    {
        ImportResult result;
        result.error = error;
        return result;
    }

    void makeRows()
    {
        m_result.rows.resize(std::size_t(rowCount()));
        for (int row = 0; row < rowCount(); ++row) {
            std::vector<Cp932::Replacement> replaced;
            // The name is tidied of surplus white space before conversion, and every character
            // that had to be replaced is reported under its 1-based row.
            m_result.rows[std::size_t(row)].StopName =
                Cp932::nearestForm(textOf(shownName(m_feed, call(row).stop)).simplified(), &replaced);
            for (const Cp932::Replacement& replacement : replaced)
                m_result.report.replaced.push_back(NameReplacement{row + 1, replacement});
        }
    }

    FareGrid fareGrid()
    {
        FareGrid grid;
        // In GTFS a pickup type of 1 means no boarding. Such a row gets no boarding point, while
        // every other value counts as one.
        for (int row = 0; row < rowCount(); ++row)
            if (call(row).pickupType != 1)
                grid.boardingRows.push_back(row);
        for (const int from : grid.boardingRows) {
            std::vector<std::optional<int>>& fares = grid.fares.emplace_back(std::size_t(rowCount()));
            // Starts at the boarding row itself, because fillCells asks for that cell on the row
            // where a number begins.
            for (int to = from; to < rowCount(); ++to) {
                FareLookup::Price price = m_lookup.between(call(from).stop, call(to).stop);
                fares[std::size_t(to)] = price.fare;
                // The fare is already stored at this point; only the report skips the stop's own
                // row and rows where nobody may alight (drop-off type 1).
                if (to == from || call(to).dropOffType == 1)
                    continue;
                if (!price.fare)
                    m_result.report.withoutFare.push_back(StopPair{from + 1, to + 1, {}});
                else if (!price.several.empty())
                    m_result.report.severalPrices.push_back(StopPair{from + 1, to + 1, std::move(price.several)});
            }
        }
        return grid;
    }

    // The ticket number of every boarding point; an error when they do not fit.
    std::optional<FeedError> number(const FareGrid& grid)
    {
        const int points = int(grid.boardingRows.size());
        // Auto changes to sections only above the limit: 40 boarding points keep one number each,
        // 41 are grouped.
        const bool bySection = m_options.tickets == ImportOptions::Tickets::Section
            || (m_options.tickets == ImportOptions::Tickets::Auto && points > MaxTicketNumbers);
        // Only the Stop choice can be refused here, since Auto has already changed to sections for
        // this many points.
        if (!bySection && points > MaxTicketNumbers)
            return refusal(QStringLiteral("乗車できる停留所が%1あり、整理券番号は%2までです"
                                          "(--tickets section で運賃の同じ区間をまとめられます)。")
                               .arg(points)
                               .arg(MaxTicketNumbers));
        if (bySection) {
            std::vector<bool> alighting(static_cast<std::size_t>(rowCount()));
            for (int row = 0; row < rowCount(); ++row)
                alighting[std::size_t(row)] = call(row).dropOffType != 1;
            // Grouping starts a new number on any missing fare, so gaps in the feed can raise the
            // count towards the limit checked below.
            m_groups = sectionsOf(grid.boardingRows, rowCount(), alighting,
                                  [&grid](int point, int row) { return grid.fareTo(point, row); });
        } else {
            for (int k = 0; k < points; ++k)
                m_groups.push_back(k);
        }
        // Groups start at 0 and rise by at most one per point, so the last one gives the count:
        // groups 0, 0, 1, 2 need 3 numbers.
        const int numbers = m_groups.empty() ? 0 : m_groups.back() + 1;
        if (numbers > MaxTicketNumbers)
            return refusal(QStringLiteral("運賃の同じ区間をまとめても整理券番号が%1要り、%2までです。")
                               .arg(numbers)
                               .arg(MaxTicketNumbers));
        m_result.report.bySection = bySection;
        m_result.report.numbersIssued = numbers;
        // Walks runs of equal groups and reports those longer than one point. With groups 0, 0, 1
        // on rows 0, 1, 2, the first run ends at index 1 and is reported as ticket 1, rows 1 to 2;
        // the single point after it is not.
        for (std::size_t k = 0; k < m_groups.size();) {
            std::size_t end = k;
            while (end + 1 < m_groups.size() && m_groups[end + 1] == m_groups[k])
                ++end;
            if (end > k)
                m_result.report.merged.push_back(
                    MergedSection{m_groups[k] + 1, grid.boardingRows[k] + 1, grid.boardingRows[end] + 1});
            k = end + 1;
        }
        return std::nullopt;
    }

    // Ticket numbers of the rows and the fare in the cell of every number issued.
    std::optional<FeedError> fillCells(const FareGrid& grid)
    {
        const int points = int(grid.boardingRows.size());
        int point = -1; // the last boarding point at or before the row
        for (int row = 0; row < rowCount(); ++row) {
            // The point only moves forward, which works because the boarding rows ascend.
            while (point + 1 < points && grid.boardingRows[std::size_t(point + 1)] <= row)
                ++point;
            FareRow& fareRow = m_result.rows[std::size_t(row)];
            // Rows before the first boarding point get 0; a row without boarding repeats the
            // number of the last boarding point before it.
            fareRow.TicketNumber = point < 0 ? 0 : std::int16_t(m_groups[std::size_t(point)] + 1);
            // For each number, the latest of its boarding points before this row; the
            // row's own boarding point where the number starts here.
            std::vector<int> from(std::size_t(MaxTicketNumbers + 1), -1);
            for (int k = 0; k <= point; ++k) {
                const int ticket = m_groups[std::size_t(k)] + 1;
                // With boarding rows 0, 1, 2 in groups 0, 0, 1, ticket 1 on row 1 keeps point 0:
                // point 1 is the row itself, and its fare would be that of a stop to itself. On
                // row 2, ticket 1 moves on to point 1 and ticket 2 starts with point 2.
                if (grid.boardingRows[std::size_t(k)] < row || from[std::size_t(ticket)] < 0)
                    from[std::size_t(ticket)] = k;
            }
            for (int ticket = 1; ticket <= MaxTicketNumbers; ++ticket) {
                // A number not yet issued at this row leaves its cell as it was.
                if (from[std::size_t(ticket)] < 0)
                    continue;
                const std::optional<int> fare = grid.fareTo(from[std::size_t(ticket)], row);
                // Cells are 16-bit, so a larger fare would change value in the cast below; the
                // import is refused instead.
                if (fare && *fare > std::numeric_limits<std::int16_t>::max())
                    return refusal(QStringLiteral("運賃 %1円 (%2行目)は運賃データに入りません(32767まで)。").arg(*fare).arg(row + 1));
                // An unknown fare is stored as 0, just like a fare of zero. The report's list of
                // pairs without a fare tells them apart where passengers may alight.
                fareRow.Columns[std::size_t(ticket)] = std::int16_t(fare.value_or(0));
            }
        }
        return std::nullopt;
    }

    void makeAnnouncements()
    {
        QStringList readings;
        for (int row = 0; row < rowCount(); ++row)
            readings << readingOf(m_feed, call(row).stop);
        m_result.tape = announcementsOf(headsignReadingOf(m_feed, m_tripIndex), readings);
        m_result.tapeEncoding = TapeFile::Encoding::Cp932;
        // One entry with a character outside code page 932 is enough to switch the whole list to
        // UTF-8.
        for (const TapeEntry& entry : m_result.tape)
            if (Cp932::firstUnencodable(entry.text) >= 0)
                m_result.tapeEncoding = TapeFile::Encoding::Utf8;
    }

    // The first pass copies times and positions and finds out which source of distance is
    // complete. Feed distances win over straight lines; if neither covers every row, km stays
    // empty and no note is added.
    void makeDetails()
    {
        std::vector<RowDetail>& details = m_result.details;
        details.resize(std::size_t(rowCount()));
        bool positioned = true;
        bool measured = true;
        for (int row = 0; row < rowCount(); ++row) {
            const Call& c = call(row);
            const Stop& stop = m_feed.stops[std::size_t(c.stop)];
            RowDetail& detail = details[std::size_t(row)];
            // A negative time stands for none, so the detail stays empty.
            if (c.arrival >= 0)
                detail.arrival = c.arrival;
            if (c.departure >= 0)
                detail.departure = c.departure;
            detail.latitude = stop.latitude;
            detail.longitude = stop.longitude;
            // A single gap rules out the source for the whole trip, so the loops below can read
            // every row's value without checking.
            positioned = positioned && stop.latitude && stop.longitude;
            measured = measured && c.distance;
        }
        double along = 0; // km along the stops, in straight lines
        for (int row = 1; positioned && row < rowCount(); ++row)
            along += kmBetween(*details[std::size_t(row - 1)].latitude, *details[std::size_t(row - 1)].longitude,
                               *details[std::size_t(row)].latitude, *details[std::size_t(row)].longitude);
        if (measured) {
            const double first = *call(0).distance;
            const double span = *call(rowCount() - 1).distance - first;
            // The format leaves the unit to the feed: metres where the span is far
            // longer than the way along the stops, or than any bus route in km.
            const bool metres = positioned && along > 0.01 ? span / along > 100 : span > 1000;
            // Subtracting the first value makes the first stop 0 even if the feed's shape starts
            // earlier: 500 and 2500 in metres become 0 and 2.0 km.
            for (int row = 0; row < rowCount(); ++row)
                details[std::size_t(row)].km = (*call(row).distance - first) / (metres ? 1000.0 : 1.0);
            m_result.report.notes << QStringLiteral("キロ程: stop_times.txt の %1 から(%2)")
                                         .arg(m_feed.distanceColumn, metres ? QStringLiteral("メートルとして")
                                                                            : QStringLiteral("キロメートルとして"));
        } else if (positioned) {
            double km = 0;
            details[0].km = 0.0;
            for (int row = 1; row < rowCount(); ++row) {
                km += kmBetween(*details[std::size_t(row - 1)].latitude, *details[std::size_t(row - 1)].longitude,
                                *details[std::size_t(row)].latitude, *details[std::size_t(row)].longitude);
                // Only the stored value is rounded, to whole metres; the running sum keeps full
                // precision so that rounding errors do not add up.
                details[std::size_t(row)].km = std::round(km * 1000) / 1000;
            }
            m_result.report.notes << QStringLiteral("キロ程: 停留所の間の直線距離の和");
        }
    }

    // Runs after makeAnnouncements, because one note depends on the encoding chosen there.
    void addNotes()
    {
        if (m_lookup.childHalved())
            m_result.report.notes << QStringLiteral("小児運賃: フィードにないので大人運賃の半額(10円未満切り上げ)");
        if (m_lookup.rulesWithContains() > 0)
            m_result.report.notes << QStringLiteral("contains_id のある運賃規則 %1件は使っていません")
                                         .arg(m_lookup.rulesWithContains());
        if (m_result.tapeEncoding == TapeFile::Encoding::Utf8)
            m_result.report.notes << QStringLiteral("放送用データ: シフトJISにない文字があるのでBOM付きUTF-8");
    }

    const Feed& m_feed;
    const Trip& m_trip;
    int m_tripIndex;
    ImportOptions m_options;
    FareLookup m_lookup;
    std::vector<int> m_groups; // the ticket number - 1 of every boarding point
    ImportResult m_result;
};

} // namespace

// The trip index is not checked and must be valid for the feed.
ImportResult importTrip(const Feed& feed, int trip, const ImportOptions& options)
{
    ImportResult result = TripImporter(feed, trip, options).run();
    if (result.ok()) {
        const Trip& t = feed.trips[std::size_t(trip)];
        const Route& route = feed.routes[std::size_t(t.route)];
        result.report.pattern = QStringLiteral("%1 %2 %3 %4(方向%5) 便 %6")
                                    .arg(textOf(route.id), textOf(route.shortName), textOf(route.longName),
                                         textOf(t.headsign), textOf(t.direction), textOf(t.id))
                                    .simplified();
    }
    return result;
}

int defaultNumber(const Feed& feed, int route, int routePosition)
{
    QString digits;
    // Collects digits from anywhere in the name and turns other forms, such as full-width ones,
    // into ASCII: "A12-3" gives 123 and "007" gives 7.
    for (const QChar c : textOf(feed.routes[std::size_t(route)].shortName))
        if (c.isDigit() && c.digitValue() >= 0)
            digits += QChar(u'0' + c.digitValue());
    // Five digits always fit an int; a name with none, or with six or more, falls back to the
    // position.
    if (digits.isEmpty() || digits.size() > 5)
        return routePosition;
    return digits.toInt();
}

} // namespace Gtfs
