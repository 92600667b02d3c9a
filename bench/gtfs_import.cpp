// A GTFS-JP feed of real size (700 stops, 540 trips, 20 000 stop times, 64 000 fare
// rules), made here in a temporary folder: listing its stop patterns, as
// "ruvano-data from-gtfs --list" does, and importing one trip into a fare table and an
// announcement list, as "--trip" does. Each alternates with its limit: reading the same
// files' bytes and splitting them into fields. Targets: each under 300 ms, and at most
// 3 times its limit.
#include "BenchRatio.h"

#include "routedata/FareFile.h"
#include "routedata/gtfs/Patterns.h"
#include "routedata/gtfs/TripImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string_view>

namespace {

constexpr int Stops = 700;
constexpr int Trips = 540;
constexpr int StopsPerTrip = 37; // 540 x 37 = 19 980 stop times
constexpr int TripRoutes = 32;
constexpr int FareRules = 64000;
constexpr double TargetMs = 300.0;
constexpr double TargetRatio = 3.0;

// The k-th stop along a route. Each route starts 20 stops after the one before, so neighbours
// share 17 of their 37 stops. The remainder keeps the number within the stops that exist: route
// 34, k 20 gives 700, which becomes stop 0.
int stopOf(int route, int k)
{
    return (route * 20 + k) % Stops;
}

// The feed's files, name -> bytes.
QMap<QString, QByteArray> syntheticFeed()
{
    // The references taken below stay valid while more files are added, because QMap keeps its
    // entries in nodes that don't move.
    QMap<QString, QByteArray> files;
    QByteArray& stops = files["stops.txt"];
    stops = "stop_id,stop_name,stop_lat,stop_lon,zone_id,location_type,parent_station\n";
    QByteArray& translations = files["translations.txt"];
    translations = "trans_id,lang,translation\n";
    for (int s = 0; s < Stops; ++s) {
        // Each stop has a fare zone of its own, so a fare rule can name a single stop. The base of
        // 100000 keeps the decimals at six digits: stop 699 gives 35.125863.
        stops += QStringLiteral("S%1,中央停留所%1,35.%2,139.%2,Z%1,0,\n").arg(s).arg(100000 + s * 37).toUtf8();
        translations += QStringLiteral("中央停留所%1,ja-Hrkt,ちゅうおうていりゅうじょ%1\n").arg(s).toUtf8();
    }
    QByteArray& routes = files["routes.txt"];
    routes = "route_id,agency_id,route_short_name,route_long_name,route_type\n";
    for (int r = 0; r < TripRoutes; ++r)
        routes += QStringLiteral("R%1,A,中%1,中央線%1,3\n").arg(r).toUtf8();
    QByteArray& trips = files["trips.txt"];
    trips = "route_id,service_id,trip_id,trip_headsign,direction_id\n";
    QByteArray& times = files["stop_times.txt"];
    times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence,pickup_type,drop_off_type,shape_dist_traveled\n";
    for (int t = 0; t < Trips; ++t) {
        const int route = t % TripRoutes;
        // Trips 0 to 31 run forwards on routes 0 to 31, trips 32 to 63 run backwards on the same
        // routes, and so on in turn. The listing check relies on this giving every route both
        // directions.
        const int direction = t / TripRoutes % 2;
        trips += QStringLiteral("R%1,平日,T%2,中央停留所%3,%4\n").arg(route).arg(t).arg(stopOf(route, 36)).arg(direction).toUtf8();
        for (int k = 0; k < StopsPerTrip; ++k) {
            // Minutes since midnight: trips leave a minute apart from 6:00 and take two minutes
            // per stop, so trip 7 starts at 367, written 6:07:00.
            const int minute = 360 + t + 2 * k;
            const QString time = QStringLiteral("%1:%2:00").arg(minute / 60).arg(minute % 60, 2, 10, QLatin1Char('0'));
            // A backward trip visits the same stops from the far end, k 0 being position 36, while
            // its sequence numbers still rise from 1.
            const int at = direction == 0 ? k : StopsPerTrip - 1 - k;
            times += QStringLiteral("T%1,%2,%2,S%3,%4,0,0,%5\n").arg(t).arg(time).arg(stopOf(route, at)).arg(k + 1).arg(k * 450).toUtf8();
        }
    }
    QByteArray& fares = files["fare_attributes.txt"];
    fares = "fare_id,price,currency_type,payment_method,transfers\n";
    // One fare for each distance in stops, from F0 at 150 to F36 at 510; the rules below pick the
    // fare by that distance.
    for (int d = 0; d < StopsPerTrip; ++d)
        fares += QStringLiteral("F%1,%2,JPY,0,0\n").arg(d).arg(150 + 10 * d).toUtf8();
    QByteArray& rules = files["fare_rules.txt"];
    rules = "fare_id,route_id,origin_id,destination_id,contains_id\n";
    int written = 0;
    // Every ordered pair of a route's stops gets a rule, so both directions are covered: 37 x 37 =
    // 1369 per route. Each loop tests the count, so writing stops at exactly 64 000, part of the
    // way through route 46.
    for (int route = 0; written < FareRules; ++route)
        for (int a = 0; a < StopsPerTrip && written < FareRules; ++a)
            for (int b = 0; b < StopsPerTrip && written < FareRules; ++b, ++written)
                rules += QStringLiteral("F%1,R%2,Z%3,Z%4,\n").arg(std::abs(a - b)).arg(route).arg(stopOf(route, a)).arg(stopOf(route, b)).toUtf8();
    return files;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The limit: the files' bytes read and cut into fields at commas and line ends.
std::size_t readAndSplit(const QDir& folder, const QStringList& names)
{
    std::size_t count = 0;
    std::vector<std::string_view> fields;
    for (const QString& name : names) {
        const QByteArray bytes = readAll(folder.filePath(name));
        // The views point into this file's bytes, which go at the end of the pass, so only their
        // number is kept. Clearing leaves the vector's capacity for the next file.
        fields.clear();
        const char* start = bytes.constData();
        const char* end = start + bytes.size();
        for (const char* at = start; at < end; ++at)
            if (*at == ',' || *at == '\n') {
                // A field is recorded when its comma or line end is met, so "a,b" and a newline
                // count as two. Quotes get no special treatment.
                fields.emplace_back(start, std::size_t(at - start));
                start = at + 1;
            }
        count += fields.size();
    }
    return count;
}

// Null when the result holds the error. The pointer leads into the variant passed in, so the
// caller must keep that variant in a variable for as long as it uses the pointer.
template <class T>
const T* valueOf(const std::variant<T, Gtfs::FeedError>& result)
{
    return std::get_if<T>(&result);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QMap<QString, QByteArray> files = syntheticFeed();
    qint64 bytes = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(folder.filePath(it.key()));
        // A short write counts as a failure too, since the timings mean something only on the
        // complete feed.
        if (!file.open(QIODevice::WriteOnly) || file.write(*it) != it->size())
            return 1;
        bytes += it->size();
    }
    // The limit of each series reads just the files named for it: four for the listing, and those
    // plus fares, rules and translations for the import.
    const QStringList listed{"stops.txt", "routes.txt", "trips.txt", "stop_times.txt"};
    const QStringList imported = listed + QStringList{"fare_attributes.txt", "fare_rules.txt", "translations.txt"};
    const int rounds = Bench::quick(argc, argv) ? 5 : 30;
    bool failed = false;
    const Bench::Series list = Bench::alternate(
        rounds,
        [&] {
            return Bench::timeMs([&] {
                // Opening and loading are inside the timed part, so every round starts from the
                // files and reuses nothing from the round before.
                const auto source = Gtfs::FeedSource::open(folder.path());
                const auto feed = Gtfs::Feed::load(*valueOf(source), Gtfs::Feed::Parts::Patterns);
                const Gtfs::Feed* loaded = valueOf(feed);
                failed |= !loaded;
                QString text;
                for (const Gtfs::Pattern& pattern : Gtfs::patternsOf(*loaded))
                    text += Gtfs::listLine(*loaded, pattern) + QLatin1Char('\n');
                // One line per pattern: 32 routes in two directions must give 64.
                failed |= text.count(QLatin1Char('\n')) != TripRoutes * 2;
            });
        },
        [&] { return Bench::timeMs([&] { failed |= readAndSplit(folder, listed) == 0; }); });
    const Bench::Series trip = Bench::alternate(
        rounds,
        [&] {
            return Bench::timeMs([&] {
                const auto source = Gtfs::FeedSource::open(folder.path());
                const auto feed = Gtfs::Feed::load(*valueOf(source), Gtfs::Feed::Parts::Route);
                const Gtfs::Feed* loaded = valueOf(feed);
                failed |= !loaded;
                // T7 runs forwards on route 7, whose rules are all among those written, so its 37
                // stops must import with no fare left out.
                const Gtfs::ImportResult result = Gtfs::importTrip(*loaded, loaded->tripIndex("T7"), {});
                // Both results are also encoded, which puts that work in the measured time, but
                // nothing is written to disk.
                failed |= !result.ok() || result.rows.size() != std::size_t(StopsPerTrip)
                    || result.report.withoutFare.size() != 0 || !FareFile::encode(result.rows).ok()
                    || TapeFile::encode(result.tape).isEmpty();
            });
        },
        [&] { return Bench::timeMs([&] { failed |= readAndSplit(folder, imported) == 0; }); });
    // Both series share this flag and it is never reset, so one bad round in either discards all
    // the figures.
    if (failed) {
        std::fprintf(stderr, "the import failed\n");
        return 1;
    }
    std::printf("gtfs_import: %d stops, %d trips, %d stop times, %d fare rules, %lld bytes\n", Stops, Trips,
                Trips * StopsPerTrip, FareRules, static_cast<long long>(bytes));
    // Pointers spare copying the sample vectors into the list.
    for (const auto& [name, series] : {std::pair{"from-gtfs --list", &list}, std::pair{"from-gtfs --trip", &trip}}) {
        const Bench::Stats work = Bench::statsOf(series->work);
        const Bench::Stats limit = Bench::statsOf(series->limit);
        std::printf("%s target < %.0f ms: %s\n", name, TargetMs, work.median < TargetMs ? "met" : "MISSED");
        Bench::reportRatio(name, "reading, checking, making", work, "reading and splitting alone", limit,
                           work.median / limit.median, TargetRatio);
    }
    // A missed target shows only in the printed text; the exit status is 1 just for a feed that
    // could not be written or a failed round.
    return 0;
}
