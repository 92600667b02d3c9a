/*
 * Carries out one GTFS import from the command line, from the feed to the written files. fromGtfs
 * opens the source, loads the parts it needs and groups the trips into patterns; with the list
 * option it prints these and is done. Otherwise it picks one trip, imports it and encodes the
 * outputs in memory, and writing starts once the encoding and the checks on the targets have
 * passed. A step that fails prints its reason and ends the run with status 1.
 */
#include "datatool/FromGtfs.h"

#include "base/FileWrite.h"
#include "datatool/Report.h"
#include "routedata/FareFile.h"
#include "routedata/StopsFile.h"
#include "routedata/gtfs/Patterns.h"
#include "routedata/gtfs/TripImport.h"
#include "routedata/TapeFile.h"

#include <QDir>
#include <QFileInfo>

namespace DataTool {

namespace {

struct Output {
    QString path;
    QByteArray bytes;
};

// The trip that the command line names, or -1 (the reason printed).
int chosenTrip(const Arguments& arguments, const Gtfs::Feed& feed, const std::vector<Gtfs::Pattern>& patterns)
{
    // A trip id takes precedence: when one is given, the route and the direction are not looked
    // at.
    const GtfsChoice& choice = arguments.gtfs;
    if (!choice.trip.isEmpty()) {
        const QByteArray id = choice.trip.toUtf8();
        // The view borrows the bytes of id, so id has to stay a named variable until the call
        // returns.
        const int trip = feed.tripIndex(std::string_view(id.constData(), std::size_t(id.size())));
        if (trip < 0)
            printError(arguments.input, QStringLiteral("trips.txt にない trip_id です: %1").arg(choice.trip));
        // A negative index is passed on as it is; fromGtfs takes a value below 0 as a failure
        // already reported.
        return trip;
    }
    const QByteArray id = choice.route.toUtf8();
    // Without a trip id the most frequent pattern that fits the route and the direction decides,
    // and its first trip stands for it. A null pointer means that none fits.
    const Gtfs::Pattern* pattern =
        Gtfs::mostFrequent(patterns, feed, std::string_view(id.constData(), std::size_t(id.size())), choice.direction);
    if (!pattern) {
        // In the second text %2 comes before %1, but the numbers bind the arguments, so the route
        // stays first. Both go into one arg() call, which keeps a route id that itself contains %2
        // from being filled in again.
        printError(arguments.input, choice.direction.isEmpty()
                                        ? QStringLiteral("停留所のある便がこの route_id にありません: %1").arg(choice.route)
                                        : QStringLiteral("停留所のある便がこの route_id と方向 %2 にありません: %1")
                                              .arg(choice.route, choice.direction));
        return -1;
    }
    return pattern->firstTrip;
}

// Gives the number that names the output files. One from the command line wins, and 0 counts as
// given; otherwise the default is derived from the trip's route and the routePosition of the first
// pattern found for that route.
int routeNumber(const Arguments& arguments, const Gtfs::Feed& feed, const std::vector<Gtfs::Pattern>& patterns,
                int trip)
{
    if (arguments.gtfs.number >= 0)
        return arguments.gtfs.number;
    const int route = feed.trips[std::size_t(trip)].route;
    for (const Gtfs::Pattern& pattern : patterns)
        if (pattern.route == route)
            return Gtfs::defaultNumber(feed, route, pattern.routePosition);
    // No pattern belongs to the trip's route, so position 0 is used.
    return Gtfs::defaultNumber(feed, route, 0);
}

// A tickets text other than "stop" or "section" leaves the default of ImportOptions; it is not
// reported here.
Gtfs::ImportOptions importOptions(const GtfsChoice& choice)
{
    Gtfs::ImportOptions options;
    options.child = choice.child;
    if (choice.tickets == QLatin1String("stop"))
        options.tickets = Gtfs::ImportOptions::Tickets::Stop;
    else if (choice.tickets == QLatin1String("section"))
        options.tickets = Gtfs::ImportOptions::Tickets::Section;
    return options;
}

// The files of the import, encoded; nothing when a file cannot hold what it must (the
// problems printed).
std::optional<std::vector<Output>> encodedOutputs(const QDir& folder, int number, const Gtfs::ImportResult& result)
{
    // Number 12 gives 12.hy3 and 12tp.csv in the folder.
    const QString stem = QString::number(number);
    std::vector<Output> outputs;
    const FareFile::Encoded fares = FareFile::encode(result.rows);
    const QString faresPath = folder.filePath(stem + QStringLiteral(".hy3"));
    if (!fares.ok()) {
        // Problems of the fare file are placed by record and offset, those of the announcement
        // list below by line, hence the two kinds of Place.
        printProblems(faresPath, fares.problems, Place::Binary);
        return std::nullopt;
    }
    outputs.push_back(Output{faresPath, fares.bytes});
    std::vector<DataProblem> problems;
    const QString tapePath = folder.filePath(stem + QStringLiteral("tp.csv"));
    // encode reports through the vector, so the bytes count only when it is still empty
    // afterwards.
    QByteArray tape = TapeFile::encode(result.tape, result.tapeEncoding, &problems);
    if (!problems.empty()) {
        printProblems(tapePath, problems, Place::Text);
        return std::nullopt;
    }
    outputs.push_back(Output{tapePath, std::move(tape)});
    // Each row's times, place and distance, beside the fare file.
    StopsFile::Stops stops;
    for (const Gtfs::RowDetail& detail : result.details)
        stops.push_back(StopsFile::Stop{detail.arrival, detail.departure, detail.latitude, detail.longitude, detail.km});
    outputs.push_back(Output{StopsFile::pathFor(faresPath), StopsFile::encode(stops)});
    return outputs;
}

// Why an output cannot be written, checked before anything is written so that an import
// is never left half done; nothing when it may be.
std::optional<QString> refusalOf(const Arguments& arguments, const QString& path)
{
    // --force skips this check but not the next one: a file that FileWrite refuses stays refused.
    if (!arguments.gtfs.force && QFileInfo::exists(path))
        return QStringLiteral("もうあります。置き換えるには --force を付けて下さい。何も書きませんでした。");
    if (const std::optional<FileWrite::Error> refused = FileWrite::refusal(path))
        return refused->reason + QStringLiteral("何も書きませんでした。");
    return std::nullopt;
}

// False (the reasons printed) when the folder is missing, or an output is there and
// --force is not given or it cannot be replaced: then nothing is written.
bool mayWrite(const Arguments& arguments, const QDir& folder, const std::vector<Output>& outputs)
{
    // The folder is not created here; a mistyped name ends the import.
    if (!QFileInfo(folder.path()).isDir()) {
        printError(folder.path(), QStringLiteral("出力先のフォルダーがありません。"));
        return false;
    }
    bool free = true;
    // Goes on after a refusal, so that one run names each output that stands in the way.
    for (const Output& output : outputs)
        if (const std::optional<QString> refusal = refusalOf(arguments, output.path)) {
            printError(output.path, *refusal);
            free = false;
        }
    return free;
}

// A feed without patterns gives the header alone and still counts as success.
int list(const Gtfs::Feed& feed, const std::vector<Gtfs::Pattern>& patterns)
{
    printNote(Gtfs::listHeader());
    for (const Gtfs::Pattern& pattern : patterns)
        printNote(Gtfs::listLine(feed, pattern));
    return 0;
}

} // namespace

int fromGtfs(const Arguments& arguments)
{
    auto opened = Gtfs::FeedSource::open(arguments.input);
    if (auto* error = std::get_if<Gtfs::FeedError>(&opened)) {
        printError(arguments.input, error->what);
        return 1;
    }
    // source and feed are references into the variants opened and loaded, which therefore have to
    // live to the end of the function.
    const Gtfs::FeedSource& source = std::get<Gtfs::FeedSource>(opened);
    // A listing asks for other parts of the feed than an import does.
    auto loaded = Gtfs::Feed::load(source, arguments.gtfs.list ? Gtfs::Feed::Parts::Patterns : Gtfs::Feed::Parts::Route);
    if (auto* error = std::get_if<Gtfs::FeedError>(&loaded)) {
        printError(arguments.input, error->text());
        return 1;
    }
    const Gtfs::Feed& feed = std::get<Gtfs::Feed>(loaded);
    const std::vector<Gtfs::Pattern> patterns = Gtfs::patternsOf(feed);
    if (arguments.gtfs.list)
        return list(feed, patterns);
    const int trip = chosenTrip(arguments, feed, patterns);
    if (trip < 0)
        return 1;
    const Gtfs::ImportResult result = Gtfs::importTrip(feed, trip, importOptions(arguments.gtfs));
    if (!result.ok()) {
        printError(arguments.input, result.error->text());
        return 1;
    }
    const QDir folder(arguments.output.isEmpty() ? QStringLiteral(".") : arguments.output);
    const auto outputs = encodedOutputs(folder, routeNumber(arguments, feed, patterns, trip), result);
    // outputs has to be tested first, as mayWrite is given what it holds.
    if (!outputs || !mayWrite(arguments, folder, *outputs))
        return 1;
    for (const QString& line : result.report.lines(result.rows))
        printNote(line);
    for (const Output& output : *outputs) {
        // A name is printed once its file is in place, so after a failure the notes show which
        // files were written.
        if (const std::optional<QString> failure = FileWrite::replace(output.path, output.bytes)) {
            printError(output.path, *failure);
            return 1;
        }
        printNote(QStringLiteral("書きました: %1").arg(output.path));
    }
    return 0;
}

} // namespace DataTool
