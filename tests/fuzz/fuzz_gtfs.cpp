// GTFS-JP feeds of any content: the input is split at 0x01 bytes into the feed's files
// (stops, routes, trips, stop times, fares, fare rules, translations, child fares).
// Reading never crashes, and every trip either imports into a route that the fare file
// and the announcement list can store, or is refused with a reason.
#include "FuzzSupport.h"

#include "routedata/FareFile.h"
#include "routedata/gtfs/Patterns.h"
#include "routedata/gtfs/TripImport.h"

#include <QDir>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

namespace {

// Imports one trip and aborts on a broken promise, which the fuzzer reports as a crash. A refusal
// is a valid outcome as long as it carries a reason; the later checks apply to successful imports
// only.
void check(const Gtfs::Feed& feed, int trip, const Gtfs::ImportOptions& options)
{
    const Gtfs::ImportResult result = Gtfs::importTrip(feed, trip, options);
    if (!result.ok()) {
        if (result.error->what.isEmpty())
            std::abort();
        return;
    }
    // The tape holds one entry fewer than the rows, while details match them one to one: 5 rows
    // need 4 tape entries and 5 details.
    if (result.rows.size() < 2 || result.rows.size() > std::size_t(FareFile::MaxRows)
        || result.tape.size() != result.rows.size() - 1 || result.details.size() != result.rows.size())
        std::abort();
    for (const FareRow& row : result.rows)
        if (row.TicketNumber < 0 || row.TicketNumber > Gtfs::MaxTicketNumbers)
            std::abort();
    if (!FareFile::encode(result.rows).ok())
        std::abort();
    // Problems and return values are ignored here; these two calls only have to finish without
    // crashing.
    std::vector<DataProblem> problems;
    TapeFile::encode(result.tape, result.tapeEncoding, &problems);
    result.report.lines(result.rows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The order is the input format: part i becomes names[i], so reordering changes what saved
    // inputs mean.
    static const char* const names[] = {"stops.txt",      "routes.txt",          "trips.txt",
                                        "stop_times.txt", "fare_attributes.txt", "fare_rules.txt",
                                        "translations.txt", "fare_rider_categories.txt"};
    // Always exactly eight parts, which keeps names[i] in bounds. An input "A", 0x01, "B" fills
    // stops.txt and routes.txt and leaves six empty files; a ninth part stays inside the eighth,
    // with its 0x01 byte.
    const QList<QByteArray> parts = FuzzSupport::splitFields(data, size, '\x01', 8);
    const QString folder = FuzzSupport::scratchDir();
    for (const char* name : names)
        QFile::remove(QDir(folder).filePath(QLatin1String(name)));
    for (qsizetype i = 0; i < parts.size(); ++i)
        FuzzSupport::writeScratchFile(QLatin1String(names[i]), reinterpret_cast<const std::uint8_t*>(parts[i].constData()),
                                      std::size_t(parts[i].size()));
    auto source = Gtfs::FeedSource::open(folder);
    if (!std::holds_alternative<Gtfs::FeedSource>(source))
        return 0;
    auto loaded = Gtfs::Feed::load(std::get<Gtfs::FeedSource>(source), Gtfs::Feed::Parts::Route);
    if (auto* error = std::get_if<Gtfs::FeedError>(&loaded)) {
        if (error->text().isEmpty())
            std::abort();
        return 0;
    }
    const Gtfs::Feed& feed = std::get<Gtfs::Feed>(loaded);
    const std::vector<Gtfs::Pattern> patterns = Gtfs::patternsOf(feed);
    // Caps the work for one input at four patterns with two ticket modes each, so eight imports.
    // The last option is false for patterns 0 and 2 and true for 1 and 3.
    for (std::size_t p = 0; p < patterns.size() && p < 4; ++p) {
        Gtfs::listLine(feed, patterns[p]);
        for (const auto tickets : {Gtfs::ImportOptions::Tickets::Auto, Gtfs::ImportOptions::Tickets::Section})
            check(feed, patterns[p].firstTrip, Gtfs::ImportOptions{tickets, p % 2 == 1});
    }
    return 0;
}
