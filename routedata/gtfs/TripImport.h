#pragma once
// One trip of a feed as a route of the board: the fare table (a row per stop, ticket
// numbers for the boarding points and the fare triangle), the announcement list, and
// each row's times, position and distance; with a report of what the feed left open.
#include "base/Cp932Nearest.h"
#include "routedata/gtfs/Feed.h"
#include "routedata/FareRow.h"
#include "routedata/TapeFile.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace Gtfs {

struct ImportOptions {
    // Ticket numbers: one per boarding point, or one per fare section (consecutive
    // boarding points with the same fares to every later stop); Auto takes the first
    // while the boarding points fit in the board's 40 numbers.
    enum class Tickets { Auto, Stop, Section };
    Tickets tickets = Tickets::Auto;
    bool child = false;
};

// The most ticket numbers the board shows.
inline constexpr int MaxTicketNumbers = 40;

struct RowDetail {
    std::optional<int> arrival; // seconds from the service day's midnight
    std::optional<int> departure;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> km; // from the first stop
};

struct StopPair {
    int from = 0; // 1-based rows
    int to = 0;
    std::vector<int> prices; // the prices that matched, for a pair with several
};

struct NameReplacement {
    int row = 0;
    Cp932::Replacement replacement;
};

struct MergedSection {
    int ticket = 0;
    int firstRow = 0; // rows of its first and last boarding point
    int lastRow = 0;
};

struct ImportReport {
    QString pattern;
    int rows = 0;
    int numbersIssued = 0;
    bool bySection = false;
    std::vector<MergedSection> merged; // sections of more than one boarding point
    std::vector<NameReplacement> replaced;
    std::vector<StopPair> withoutFare;
    std::vector<StopPair> severalPrices;
    QStringList notes;

    // The report for people, one line each; pairs listed up to listLimit, then a count.
    QStringList lines(const std::vector<FareRow>& rows, int listLimit = 100) const;
};

struct ImportResult {
    std::vector<FareRow> rows;
    std::vector<TapeEntry> tape;
    TapeFile::Encoding tapeEncoding = TapeFile::Encoding::Cp932;
    std::vector<RowDetail> details;
    ImportReport report;
    std::optional<FeedError> error; // the import is refused; nothing else is to be used

    bool ok() const { return !error; }
};

// The feed must have been loaded with Feed::Parts::Route.
ImportResult importTrip(const Feed& feed, int trip, const ImportOptions& options);

// The route number for a route: the digits of its route_short_name (up to 5), else its
// 1-based position in the list of patterns.
int defaultNumber(const Feed& feed, int route, int routePosition);

} // namespace Gtfs
