// ruvano-data from-gtfs on real feeds: the transport ministry's sample feed, as a folder
// and as a zip, and small hand-made feeds that each show one rule of the import.
#include "TestRegistry.h"
#include "ToolRun.h"

#include "base/Cp932.h"
#include "routedata/FareFile.h"
#include "routedata/StopsFile.h"
#include "routedata/TapeFile.h"
#include "routedata/gtfs/FeedSource.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString sampleFeed(const QString& name = QStringLiteral("gtfs-sample"))
{
    return QStringLiteral(RUVANO_TEST_DATA_DIR "/datatool/") + name;
}

// A feed of one route R1 (東15) with one trip T1 calling at the stops in order: each stop
// "id:name:zone" or "id:name:zone:pickup_type". Fares "F:price" and rules
// "F:route:origin:destination" are given as lines of their files.
QVariantMap feed(const QStringList& stops, const QStringList& fares = {}, const QStringList& rules = {})
{
    QByteArray stopsTxt = "stop_id,stop_name,zone_id\n";
    QByteArray timesTxt = "trip_id,arrival_time,departure_time,stop_id,stop_sequence,pickup_type\n";
    QStringList known;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const QStringList parts = stops[i].split(QLatin1Char(':'));
        // A trip may pass a stop twice, as in A, B, A, C, but stops.txt should list each id once,
        // so only the first mention adds a line. Each entry needs at least two colons, since parts
        // 0 to 2 are read without a size check.
        if (!known.contains(parts[0])) {
            known << parts[0];
            stopsTxt += (parts[0] + QLatin1Char(',') + parts[1] + QLatin1Char(',') + parts[2] + QLatin1Char('\n')).toUtf8();
        }
        // One stop a minute from 7:00, with the hour carried over: index 61 is at 8:01:00. Arrival
        // and departure are the same, as %1 stands twice in the line below.
        const QString time = QStringLiteral("%1:%2:00").arg(7 + i / 60).arg(i % 60, 2, 10, QLatin1Char('0'));
        timesTxt += QStringLiteral("T1,%1,%1,%2,%3,%4\n").arg(time, parts[0]).arg(i + 1).arg(parts.value(3)).toUtf8();
    }
    QVariantMap files{
        {"stops.txt", stopsTxt},
        {"stop_times.txt", timesTxt},
        {"routes.txt", QByteArray("route_id,route_short_name,route_long_name\nR1,東15,東町線\n")},
        {"trips.txt", QByteArray("route_id,service_id,trip_id,trip_headsign,direction_id\nR1,平日,T1,北町,0\n")},
    };
    QByteArray faresTxt = "fare_id,price\n";
    for (const QString& fare : fares)
        faresTxt += QString(fare).replace(QLatin1Char(':'), QLatin1Char(',')).toUtf8() + '\n';
    QByteArray rulesTxt = "fare_id,route_id,origin_id,destination_id\n";
    // An empty part stays an empty field: "F1::Z1:Z2" becomes "F1,,Z1,Z2", a rule that names no
    // route.
    for (const QString& rule : rules)
        rulesTxt += QString(rule).replace(QLatin1Char(':'), QLatin1Char(',')).toUtf8() + '\n';
    if (!fares.isEmpty())
        files.insert("fare_attributes.txt", faresTxt);
    if (!rules.isEmpty())
        files.insert("fare_rules.txt", rulesTxt);
    return files;
}

// A trip of n stops S1..Sn; the zone of stop i is "Z" + zoneOf(i), and the fare from zone
// a to zone b (a <= b) is 100 + 10 (b - a).
QVariantMap longFeed(int n, int (*zoneOf)(int))
{
    QStringList stops;
    QStringList fares;
    QStringList rules;
    for (int i = 1; i <= n; ++i)
        stops << QStringLiteral("S%1:停留所%1:Z%2").arg(i).arg(zoneOf(i));
    // zoneOf must not fall from one stop to the next, because the zones of the first and last stop
    // are taken as the ends of the range. With zonePerTwoStops and 50 stops that is 0 to 24,
    // giving 25 * 26 / 2 = 325 fares, the dearest 340.
    const int zones = zoneOf(n);
    for (int a = zoneOf(1); a <= zones; ++a)
        for (int b = a; b <= zones; ++b) {
            fares << QStringLiteral("F%1_%2:%3").arg(a).arg(b).arg(100 + 10 * (b - a));
            rules << QStringLiteral("F%1_%2::Z%1:Z%2").arg(a).arg(b);
        }
    return feed(stops, fares, rules);
}

// No two stops share a zone, so no two boarding points have the same onward fares to let them
// share a ticket number.
int ownZone(int stop)
{
    return stop;
}

// Stops 1 and 2 lie in zone 0, 3 and 4 in zone 1, 49 and 50 in zone 24. The two stops of a zone
// have the same fares, so they can share a ticket number.
int zonePerTwoStops(int stop)
{
    return (stop - 1) / 2;
}

// The fare table in short: each row "ticket[cell 1, cell 2, ...]" up to its ticket
// number, rows separated by " / ". Cells of numbers not issued yet must be 0.
QString triangle(const std::vector<FareRow>& rows)
{
    QStringList shown;
    for (const FareRow& row : rows) {
        QStringList cells;
        // Column t holds the fare from where ticket t was issued, so the columns beyond the row's
        // own ticket must be 0. A filled one gives a sentence instead of the table, which equals
        // no expected text and so shows up in the failed comparison.
        for (int t = row.TicketNumber + 1; t <= 150; ++t)
            if (row.Columns[std::size_t(t)] != 0)
                return QStringLiteral("not issued yet but filled: ticket %1").arg(t);
        for (int t = 1; t <= row.TicketNumber; ++t)
            cells << QString::number(row.Columns[std::size_t(t)]);
        shown << QStringLiteral("%1[%2]").arg(row.TicketNumber).arg(cells.join(QLatin1Char(',')));
    }
    return shown.join(QStringLiteral(" / "));
}

} // namespace

// Hand-made feeds are written to the folder feed, the tool imports them into the folder out, and
// the results are read back with the program's own FareFile, StopsFile and TapeFile. init() clears
// the work folder before each test and data row.
class TestFromGtfs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString out(const QString& name) const { return m_dir.filePath(QStringLiteral("out/") + name); }

    ToolRun tool(QStringList args) { return ToolRun::of(args, m_dir.path()); }

    // Writes the files of a feed into a folder of the work folder; its path.
    QString written(const QVariantMap& files, const QString& name = QStringLiteral("feed"))
    {
        QDir(m_dir.path()).mkpath(name);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile file(m_dir.filePath(name + QLatin1Char('/') + it.key()));
            if (!file.open(QIODevice::WriteOnly) || file.write(it.value().toByteArray()) < 0)
                return {};
        }
        return m_dir.filePath(name);
    }

    // Imports trip T1 of a hand-made feed into out/15.hy3 and out/15tp.csv.
    ToolRun imported(const QVariantMap& files, QStringList options = {})
    {
        // options come after the fixed arguments, so a --trip given there comes last; the row
        // "unknown trip" relies on the last one counting. The 15 in the output names matches the
        // number in the route's short name, 東15.
        return tool(QStringList{"from-gtfs", written(files), "--trip", "T1", "-o", out(QString())} + options);
    }

    std::vector<FareRow> rowsOf(const QString& name) const { return FareFile::readFile(out(name)).rows; }

private slots:
    void init()
    {
        // This removes the temporary folder itself as well. mkpath() makes it again under the same
        // path together with out, so the path that m_dir holds stays usable.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("out"))));
    }

    // The folder and the zip (its files in a folder inside) list the same patterns.
    void sampleFeedListsItsPatterns()
    {
        const ToolRun folder = tool({"from-gtfs", sampleFeed(), "--list"});
        QCOMPARE(folder.status, 0);
        const ToolRun zip = tool({"from-gtfs", sampleFeed("gtfs-sample.zip"), "--list"});
        QCOMPARE(zip.status, 0);
        QCOMPARE(zip.out, folder.out);
        const QStringList lines = folder.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QStringLiteral("21000-0\t川57\t末吉橋矢向循環\t末吉橋矢向循環\t0\t21\t川崎駅西口 → 川崎駅西口\t3\t"
                                          "21000-0-平日（月～金）-001"));
        QVERIFY(lines[2].startsWith(QStringLiteral("25000-1\t川56\t")));
    }

    void importTakesMemoryByTheFeedsSize_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("folder") << sampleFeed();
        QTest::newRow("zip") << sampleFeed("gtfs-sample.zip");
    }
    // Each of a feed's files takes memory by its own size, not by the bound on one file:
    // the sample imports with less address space than that bound.
    void importTakesMemoryByTheFeedsSize()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than any such limit");
#endif
        QFETCH(QString, source);
        ToolLimits limits;
        // A reader that reserved MaxFileBytes for a file, whatever its size, would ask for more
        // than the whole process may have, and fail. The product is formed in rlim_t.
        limits.addressSpace = rlim_t(Gtfs::FeedSource::MaxFileBytes) * 3 / 4;
        const ToolRun run =
            ToolRun::of({"from-gtfs", source, "--route", "21000-0", "-o", out(QString())}, m_dir.path(), limits);
        QVERIFY2(run.status == 0, qPrintable(QString::number(run.status) + run.err));
        QCOMPARE(rowsOf("57.hy3").size(), std::size_t(21));
    }

    // Every pair of stops holds the feed's fare in the cell of the boarding stop's ticket
    // number; names are the feed's (a pole shows its station's), the announcements speak
    // the readings.
    void sampleFeedHoldsTheFaresOfEveryPair_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("folder") << sampleFeed();
        QTest::newRow("zip") << sampleFeed("gtfs-sample.zip");
    }
    // The expected fares are worked out from the text files of the feed folder by plain splitting,
    // apart from the import's own code. The zip row uses the same folder for them, so both sources
    // must give the same table.
    void sampleFeedHoldsTheFaresOfEveryPair()
    {
        QFETCH(QString, source);
        const ToolRun run = tool({"from-gtfs", source, "--route", "21000-0", "-o", out(QString())});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const std::vector<FareRow> rows = rowsOf("57.hy3");
        QCOMPARE(rows.size(), std::size_t(21));
        QCOMPARE(rows[0].StopName, QStringLiteral("川崎駅西口"));
        QCOMPARE(rows[1].StopName, QStringLiteral("南幸町二丁目１番のりば"));
        // The sample's fares of this route, from fare_rules.txt and fare_attributes.txt:
        // origin and destination zones are the stops' own.
        QMap<QString, int> price;
        QMap<QPair<QString, QString>, int> fares;
        {
            QFile attributes(sampleFeed() + "/fare_attributes.txt");
            QVERIFY(attributes.open(QIODevice::ReadOnly));
            for (const QByteArray& line : attributes.readAll().split('\n').mid(1))
                if (!line.isEmpty())
                    price[QString::fromUtf8(line.split(',')[0])] = line.split(',')[1].toInt();
            // The prices are read first because this loop copies them into fares; for an id not in
            // the map, operator[] would give 0.
            QFile rules(sampleFeed() + "/fare_rules.txt");
            QVERIFY(rules.open(QIODevice::ReadOnly));
            for (const QByteArray& line : rules.readAll().split('\n').mid(1)) {
                const QList<QByteArray> f = line.split(',');
                if (f.size() >= 4 && f[1] == "21000-0")
                    fares[{QString::fromUtf8(f[2]), QString::fromUtf8(f[3])}] = price[QString::fromUtf8(f[0])];
            }
        }
        QStringList zones;
        {
            QFile times(sampleFeed() + "/stop_times.txt");
            QVERIFY(times.open(QIODevice::ReadOnly));
            // The prefix ends with the comma after the trip id, so a longer id that starts the
            // same is not taken. The lines are used in file order, which must be the order of
            // travel for zones[k] to belong to rows[k].
            for (const QByteArray& line : times.readAll().split('\n'))
                if (line.startsWith("21000-0-\xE5\xB9\xB3\xE6\x97\xA5\xEF\xBC\x88\xE6\x9C\x88\xEF\xBD\x9E\xE9\x87\x91\xEF\xBC\x89-001,"))
                    zones << QString::fromUtf8(line.split(',')[3]); // every stop is its own zone here
        }
        QCOMPARE(zones.size(), 21);
        int pairs = 0;
        for (int from = 0; from < 20; ++from)
            for (int to = from + 1; to < 21; ++to) {
                const auto expected = fares.constFind({zones[from], zones[to]});
                if (expected == fares.cend())
                    continue;
                // The row is that of the alighting stop, the column the ticket number of the
                // boarding stop.
                QCOMPARE(rows[std::size_t(to)].Columns[std::size_t(rows[std::size_t(from)].TicketNumber)], std::int16_t(*expected));
                ++pairs;
            }
        // 21 stops make 21 * 20 / 2 = 210 pairs. The count guards the loop, which passes over a
        // pair without an expected fare: with an empty map it would compare nothing.
        QCOMPARE(pairs, 210);
        // Each row's times, place and distance beside the fare file.
        const StopsFile::ReadResult stops = StopsFile::readFor(out("57.hy3"));
        QVERIFY(stops.problems.empty() && !stops.failure);
        QCOMPARE(stops.stops.size(), std::size_t(21));
        QCOMPARE(StopsFile::timeText(stops.stops[0].departure), QStringLiteral("6:27:00"));
        QCOMPARE(stops.stops[0].latitude.value_or(0), 35.531504);
        // The fallback differs from the expected value, so that a missing distance is not taken
        // for 0 km.
        QCOMPARE(stops.stops[0].km.value_or(-1), 0.0);
        const TapeFile::Result tape = TapeFile::read(out("57tp.csv"));
        QCOMPARE(tape.outcome, TapeFile::Outcome::Loaded);
        // One entry for each stop but the first: an announcement names the stop ahead. The first
        // entry also carries the greeting and the destination, the last one the word 終点.
        QCOMPARE(tape.entries.size(), std::size_t(20));
        QVERIFY(tape.entries.front().text.startsWith(
            QStringLiteral("ご乗車ありがとうございます。このバスは、末吉橋矢向循環行きです。次は、")));
        QCOMPARE(tape.entries.back().text, QStringLiteral("次は、終点、かわさきえきにしぐちです。"));
        QCOMPARE(tape.entries.back().stepFlag, std::int16_t(1));
        QCOMPARE(tape.entries.back().soundFlag, std::int16_t(1));
    }

    // The loop route has a rule only for Z_210 -> Z_210 while its other stops have zones
    // of their own: the pairs without a fare are reported and left 0, none invented.
    void sampleLoopReportsPairsWithoutAFare()
    {
        const ToolRun run = tool({"from-gtfs", sampleFeed(), "--route", "25000-1", "-o", out(QString())});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // 22 stops make 22 * 21 / 2 = 231 pairs, so not one pair has a fare. That is reported but
        // does not fail the import, and the cells stay 0.
        QVERIFY2(run.out.contains(QStringLiteral("運賃のない組: 231組")), qPrintable(run.out));
        const std::vector<FareRow> rows = rowsOf("56.hy3");
        QCOMPARE(rows.size(), std::size_t(22));
        for (std::size_t from = 0; from < rows.size(); ++from)
            for (std::size_t to = from + 1; to < rows.size(); ++to)
                QCOMPARE(rows[to].Columns[std::size_t(rows[from].TicketNumber)], std::int16_t(0));
    }

    // One rule each: the fare table and what the report says.
    void rules_data()
    {
        QTest::addColumn<QVariantMap>("files");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("fares");
        QTest::addColumn<QString>("reported");
        // Each stop issues its own number here. C, in Z2, costs 200 from tickets 1 and 2, and its
        // own cell is 0 because no rule covers Z2 to Z2, while the own cells of A and B hold the
        // Z1 to Z1 fare of 150.
        QTest::newRow("zone shared by several stops")
            << feed({"A:東町:Z1", "B:中町:Z1", "C:北町:Z2"}, {"F1:150", "F2:200"}, {"F1:R1:Z1:Z1", "F2:R1:Z1:Z2"})
            << QStringList{} << "1[150] / 2[150,150] / 3[200,200,0]" << "整理券番号: 3まで(乗車できる停留所ごと)";
        // A is passed as stop 1 and again as stop 3. From ZA to ZC both F3 and F4 apply and the
        // higher price, 260, is taken for tickets 1 and 3 alike; these are the two pairs reported.
        // From B the fare is 200.
        QTest::newRow("stop passed twice with two prices")
            << feed({"A:東町:ZA", "B:中町:ZB", "A:東町:ZA", "C:北町:ZC"}, {"F1:150", "F2:160", "F3:200", "F4:260"},
                    {"F1::ZA:ZA", "F2::ZA:ZB", "F2::ZB:ZA", "F3::ZA:ZC", "F4::ZA:ZC", "F3::ZB:ZC"})
            << QStringList{} << "1[150] / 2[160,0] / 3[150,160,150] / 4[260,200,260,0]"
            << "運賃が複数ある組: 2組\n  1行目 東町 → 4行目 北町 (200円・260円、高い方をとりました)";
        // Pickup type 1 means no boarding, so B and D issue no number and carry on with the one
        // before: 1, 1, 2, 2. The fare without rules holds for every pair.
        QTest::newRow("no boarding, fare without rules")
            << feed({"A:東町:", "B:中町::1", "C:西町:", "D:北町::1"}, {"F:200"}) << QStringList{}
            << "1[200] / 1[200] / 2[200,200] / 2[200,200]" << "整理券番号: 2まで";
        // From Z1 to Z2 the rule with route, origin and destination (250) beats the one with the
        // two zones (300), the one with the route (400) and the fare without rules (500). The rule
        // for R9 is for another route, so Z1 to Z1 falls back to 400.
        QTest::newRow("most specific rule wins")
            << feed({"A:東町:Z1", "B:北町:Z2"}, {"ANY:500", "ROUTE:400", "OD:300", "ROD:250"},
                    {"ROUTE:R1::", "OD::Z1:Z2", "ROD:R1:Z1:Z2", "ROD:R9:Z1:Z1"})
            << QStringList{} << "1[400] / 2[250,400]" << "停留所: 2";
        // Half of 210 is 105, rounded up to the next ten: 110.
        QTest::newRow("child fares halved and rounded up")
            << feed({"A:東町:", "B:北町:"}, {"F:210"}) << QStringList{"--child"} << "1[110] / 2[110,110]"
            << "小児運賃: フィードにないので大人運賃の半額";
        // The feed gives a fare of its own for 小学生, so 100 is taken and not the 110 that halving
        // would give. The 50 for 高齢者 is cheaper and must be passed over.
        QVariantMap categories = feed({"A:東町:", "B:北町:"}, {"F:210"});
        categories.insert("rider_categories.txt", QByteArray("rider_category_id,rider_category_name\nk,小学生\nold,高齢者\n"));
        categories.insert("fare_rider_categories.txt", QByteArray("fare_id,rider_category_id,price\nF,k,100\nF,old,50\n"));
        QTest::newRow("child fares of the feed") << categories << QStringList{"--child"} << "1[100] / 2[100,100]" << "停留所: 2";
        // Fifty boarding stops are more than the 40 ticket numbers allowed, so stops with the same
        // fares share one, two by two: 25. The empty table makes rules() check the cells by
        // formula.
        QTest::newRow("boarding points merged into sections")
            << longFeed(50, zonePerTwoStops) << QStringList{} << QString()
            << "整理券番号: 25まで(運賃の同じ区間ごと)\n  整理券1: 1行目 停留所1 ～ 2行目 停留所2";
        // Four stops would fit without merging, so the option has to ask for it. A and B have the
        // same fares and share ticket 1; C has ticket 2, and D, where nobody boards, carries it
        // on.
        QTest::newRow("sections asked for")
            << feed({"A:東町:Z1", "B:中町:Z1", "C:西町:Z2", "D:北町:Z2:1"}, {"F1:150", "F2:200"},
                    {"F1::Z1:Z1", "F2::Z1:Z2", "F1::Z2:Z2"})
            << QStringList{"--tickets", "section"} << "1[150] / 1[150] / 2[200,150] / 2[200,150]"
            << "整理券番号: 2まで(運賃の同じ区間ごと)\n  整理券1: 1行目 東町 ～ 2行目 中町";
    }
    void rules()
    {
        QFETCH(QVariantMap, files);
        QFETCH(QStringList, options);
        QFETCH(QString, fares);
        QFETCH(QString, reported);
        const ToolRun run = imported(files, options);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(reported), qPrintable(run.out));
        const std::vector<FareRow> rows = rowsOf("15.hy3");
        // In the loop, row indexes start at 0 while zonePerTwoStops() counts stops from 1, hence
        // the + 1. From the first row to the last the zones are 0 and 24, so the cell must hold
        // 100 + 240 = 340.
        if (!fares.isEmpty())
            QCOMPARE(triangle(rows), fares);
        else // every pair of the long feed: the fare between the two stops' zones
            for (int from = 0; from < int(rows.size()); ++from)
                for (int to = from + 1; to < int(rows.size()); ++to)
                    QCOMPARE(rows[std::size_t(to)].Columns[std::size_t(rows[std::size_t(from)].TicketNumber)],
                             std::int16_t(100 + 10 * (zonePerTwoStops(to + 1) - zonePerTwoStops(from + 1))));
    }

    // Refused imports name why and write nothing.
    void refusals_data()
    {
        QTest::addColumn<QVariantMap>("files");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        // 49 is one less than the number of stops: no pair starts at the last one.
        QTest::newRow("more than 40 that cannot merge")
            << longFeed(50, ownZone) << QStringList{} << "整理券番号が49要り、40までです";
        // The same trip merges to 25 numbers in rules(); --tickets stop rules merging out, so all
        // 50 stops count against the 40.
        QTest::newRow("more than 40 by stop") << longFeed(50, zonePerTwoStops) << QStringList{"--tickets", "stop"}
                                              << "乗車できる停留所が50あり";
        QStringList many;
        for (int i = 1; i <= 302; ++i)
            many << QStringLiteral("S%1:停留所%1:").arg(i);
        QTest::newRow("more than 301 stops") << feed(many) << QStringList{} << "停留所が302あり";
        QTest::newRow("unknown trip") << feed({"A:東町:", "B:北町:"}) << QStringList{"--trip", "T9"}
                                      << "trips.txt にない trip_id です: T9";
    }
    void refusals()
    {
        QFETCH(QVariantMap, files);
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        const ToolRun run = imported(files, options);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(QDir(out(QString())).isEmpty());
    }

    // A broken file gets a message naming the file, line and column, and nothing is written.
    void brokenFeeds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("header shorter than its rows") << "stops.txt" << QByteArray("stop_id,stop_name\nA,東町\nB,北町,Z\n")
                                                      << "stops.txt:3:3: 見出しより欄の多い行です";
        QTest::newRow("missing required column")
            << "stop_times.txt" << QByteArray("trip_id,stop_id\nT1,A\n") << "stop_times.txt: 必要な列 stop_sequence";
        QTest::newRow("unknown stop in stop_times")
            << "stop_times.txt" << QByteArray("trip_id,stop_sequence,stop_id\nT1,1,A\nT1,2,X\n")
            << "stop_times.txt:3:3 (stop_id): stops.txt にない stop_id です: 「X」";
        QTest::newRow("price not a number") << "fare_attributes.txt" << QByteArray("fare_id,price\nF,二百\n")
                                            << "fare_attributes.txt:2:2 (price): 運賃が数ではありません";
        QTest::newRow("unclosed quote") << "stops.txt" << QByteArray("stop_id,stop_name\nA,\"東町\nB,北町\n")
                                        << "stops.txt:2:2: 引用符(\")が閉じていません";
        QTest::newRow("missing file") << "trips.txt" << QByteArray() << "trips.txt: フィードにこのファイルがありません";
    }
    void brokenFeeds()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QVariantMap files = feed({"A:東町:", "B:北町:"}, {"F:200"});
        // Empty content stands for a file that is taken out of the otherwise valid feed.
        if (content.isEmpty())
            files.remove(file);
        else
            files.insert(file, content);
        const ToolRun run = imported(files);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(QDir(out(QString())).isEmpty());
    }

    void notAZip()
    {
        QFile file(m_dir.filePath("feed.zip"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first four bytes are those of a real zip entry, so a look at the start is not enough
        // to find the file out.
        file.write("PK\x03\x04 not really");
        file.close();
        const ToolRun run = tool({"from-gtfs", file.fileName(), "--list"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("feed.zip: zipファイルとして読めません")), qPrintable(run.err));
    }

    // A byte-order mark, CR LF, quoted fields with commas, line breaks and quotes, columns
    // in another order and columns the import does not know.
    void csvAsWritten()
    {
        QVariantMap files = feed({"A:x:", "B:x:", "C:x:"}, {"F:200"});
        // The stop ids stay A, B and C, because stop_times.txt refers to them. The line break
        // inside the second name is to become one space, and each doubled quote a single one.
        files.insert("stops.txt", QByteArray("\xEF\xBB\xBF" "zone_id,platform_code,stop_name,stop_id\r\n"
                                             ",1,\"本町,一丁目\",A\r\n,,\"駅\r\n前\",B\r\n,,\"\"\"丸\"\"屋\",C\r\n"));
        const ToolRun run = imported(files);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const std::vector<FareRow> rows = rowsOf("15.hy3");
        QCOMPARE(rows.size(), std::size_t(3));
        QCOMPARE(rows[0].StopName, QStringLiteral("本町,一丁目"));
        QCOMPARE(rows[1].StopName, QStringLiteral("駅 前"));
        QCOMPARE(rows[2].StopName, QStringLiteral("\"丸\"屋"));
    }

    // Readings from either form of translations.txt; a name outside code page 932 gets its
    // common form on the board and is reported, and the list keeps it in UTF-8.
    void namesAndReadings_data()
    {
        QTest::addColumn<QByteArray>("translations");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("reported");
        // The older form is keyed by the Japanese text itself, and only the ja-Hrkt line is a
        // reading. The next two rows use the newer columns, by record_id, here the stop_id B, and
        // by field_value, here the name.
        QTest::newRow("older form") << QByteArray("trans_id,lang,translation\n北町,ja-Hrkt,きたまち\n北町,en,Kitamachi\n")
                                    << "北町" << "次は、終点、きたまちです。" << "停留所: 2";
        QTest::newRow("by record") << QByteArray("table_name,field_name,language,translation,record_id,field_value\n"
                                                 "stops,stop_name,ja-Hrkt,きたまち,B,\n")
                                   << "北町" << "次は、終点、きたまちです。" << "停留所: 2";
        QTest::newRow("by value") << QByteArray("table_name,field_name,language,translation,record_id,field_value\n"
                                                "stops,stop_name,ja-Hrkt,きたまち,,北町\n")
                                  << "北町" << "次は、終点、きたまちです。" << "停留所: 2";
        // 𠮷 becomes 吉 in the fare file but stays in the announcement, so the two outputs spell the
        // stop differently.
        QTest::newRow("outside code page 932") << QByteArray() << "𠮷野家前" << "次は、終点、𠮷野家前です。"
                                               << "置き換えた文字: 1\n  2行目 吉野家前: 𠮷 → 吉";
    }
    void namesAndReadings()
    {
        QFETCH(QByteArray, translations);
        QFETCH(QString, name);
        QFETCH(QString, spoken);
        QFETCH(QString, reported);
        QVariantMap files = feed({"A:東町:", QStringLiteral("B:%1:").arg(name)}, {"F:200"});
        if (!translations.isEmpty())
            files.insert("translations.txt", translations);
        const ToolRun run = imported(files);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(reported), qPrintable(run.out));
        const TapeFile::Result tape = TapeFile::read(out("15tp.csv"));
        QCOMPARE(tape.entries.size(), std::size_t(1));
        QVERIFY2(tape.entries[0].text.endsWith(spoken), qPrintable(tape.entries[0].text));
        // One such character is enough for the whole list to be written in UTF-8 with a byte-order
        // mark; otherwise it is in code page 932 without one.
        const bool utf8 = Cp932::firstUnencodable(name) >= 0;
        QCOMPARE(tape.encoding, utf8 ? TapeFile::Encoding::Utf8 : TapeFile::Encoding::Cp932);
        QCOMPARE(tape.byteOrderMark, utf8);
    }

    // Existing files are replaced only with --force; a refused import writes nothing.
    void neverOverwritesWithoutForce()
    {
        QFile old(out("15tp.csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old,0,0\r\n");
        old.close();
        const QVariantMap files = feed({"A:東町:", "B:北町:"}, {"F:200"});
        // Only the list exists, yet the fare file must not appear either: an output that is
        // already there stops the import as a whole.
        const ToolRun refused = imported(files);
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("--force")), qPrintable(refused.err));
        QVERIFY(!QFileInfo::exists(out("15.hy3")));
        const ToolRun forced = imported(files, {"--force", "--number", "15"});
        QVERIFY2(forced.status == 0, qPrintable(forced.err));
        QCOMPARE(rowsOf("15.hy3").size(), std::size_t(2));
        QCOMPARE(TapeFile::read(out("15tp.csv")).entries.size(), std::size_t(1));
    }

    void outputThatCannotBeReplacedStopsTheWholeImport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("read-only list") << "read-only" << "読み取り専用";
        QTest::newRow("folder as the side file") << "folder" << "通常のファイルではありません";
    }
    // With --force, an output that cannot be replaced is found before anything is
    // written: the fare file is not written without its list and side file.
    void outputThatCannotBeReplacedStopsTheWholeImport()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(out("15.hy3.stops")));
        } else {
            QFile old(out("15tp.csv"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old,0,0\r\n");
            old.close();
            QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        const ToolRun run = imported(feed({"A:東町:", "B:北町:"}, {"F:200"}), {"--force", "--number", "15"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(out("15.hy3")));
        if (kind != QLatin1String("folder")) {
            QVERIFY(!QFileInfo::exists(out("15.hy3.stops")));
            QFile::setPermissions(out("15tp.csv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
};

// As the class is defined in this .cpp file, the moc include after it is needed for its
// meta-object.
RUVANO_TEST(TestFromGtfs)
#include "tst_fromgtfs.moc"
