// The per-row side file: what a line gives, what is refused and where, the old
// distance file taken over, and writing it back.
#include "TestRegistry.h"

#include "routedata/StopsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>
#include <sys/stat.h>

using StopsFile::Stop;

// Lets a whole list of stops be one column of a test table, so each row can state its complete
// expected result.
Q_DECLARE_METATYPE(StopsFile::Stops)

namespace {

// Times are seconds after midnight. Whatever is left out stays empty, which is different from 0: a
// km of 0.0 is a real distance.
Stop stopOf(std::optional<int> arrival, std::optional<int> departure, std::optional<double> lat = {},
            std::optional<double> lon = {}, std::optional<double> km = {})
{
    return Stop{arrival, departure, lat, lon, km};
}

// Returns nothing because QVERIFY can only be used in a void function. The file is closed when f
// goes out of scope, so the bytes are on disk before the caller reads them.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file and an empty one look the same here, so a test for removal has to ask
// QFile::exists instead.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Covers the side file in layers: parse and parseTime on bare bytes and text, then readFor and
// writeFor, which take the fare file's path and add ".stops" to it, and finally review on stops
// already in memory.
class tst_stopsfile : public QObject {
    Q_OBJECT
private slots:
    void parsesLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<StopsFile::Stops>("stops");
        QTest::addColumn<QList<int>>("problemLines");
        const QByteArray header = "row,arrival,departure,latitude,longitude,km\n";
        // 7:00 is 7 * 3600 = 25200 seconds, and 7:01:30 adds 90 to give 25290.
        QTest::newRow("full line") << header + "1,7:00,7:01:30,35.681236,139.767125,0\n"
                                   << StopsFile::Stops{stopOf(25200, 25290, 35.681236, 139.767125, 0.0)}
                                   << QList<int>{};
        // The row number gives the position in the list, so rows 1 and 2 come out as empty stops
        // in front of row 3.
        QTest::newRow("empty columns, later row")
            << header + "3,,8:00,,,2.5\n" << StopsFile::Stops{{}, {}, stopOf({}, 28800, {}, {}, 2.5)} << QList<int>{};
        // Hours go on past 24 for trips that run over midnight: 24:10:00 is 87000 seconds and does
        // not wrap round to 600.
        QTest::newRow("past midnight") << header + "1,24:10:00,25:00,,,\n"
                                       << StopsFile::Stops{stopOf(87000, 90000)} << QList<int>{};
        // The second line has no row number and follows row 2, so it becomes row 3.
        QTest::newRow("empty row follows the one before")
            << header + "2,7:00,,,,\n,7:05,,,,\n" << StopsFile::Stops{{}, stopOf(25200, {}), stopOf(25500, {})}
            << QList<int>{};
        // Columns are found by their header names. The byte order mark must not stick to the first
        // name, or km would not be recognised, and the unknown column passes without a problem.
        QTest::newRow("columns in another order, BOM, CRLF, unknown column")
            << QByteArray("\xEF\xBB\xBFkm,note,row\r\n4.5,\"x\",1\r\n")
            << StopsFile::Stops{stopOf({}, {}, {}, {}, 4.5)} << QList<int>{};
        QTest::newRow("bad values read as empty, line named")
            << header + "1,7:60,7:00,91,139,-1\n2,x,,35,181,\n"
            << StopsFile::Stops{stopOf({}, 25200, {}, 139.0), stopOf({}, {}, 35.0)}
            << QList<int>{2, 2, 2, 3, 3};
        // Here the whole line is dropped. Row 0 and row 302 lie outside 1 to 301, "abc" is no
        // number, and the second line for row 1 loses to the first, so 7:00 stays.
        QTest::newRow("rows out of range or twice skipped")
            << header + "0,7:00,,,,\n302,,,,,1\n1,7:00,,,,\n1,8:00,,,,\nabc,,,,,\n"
            << StopsFile::Stops{stopOf(25200, {})} << QList<int>{2, 3, 5, 6};
        QTest::newRow("no header") << QByteArray("1,7:00,,,,\n") << StopsFile::Stops{stopOf(25200, {})}
                                   << QList<int>{1};
        QTest::newRow("nothing") << QByteArray() << StopsFile::Stops{} << QList<int>{};
        QTest::newRow("short line") << header + "1,7:00\n" << StopsFile::Stops{stopOf(25200, {})} << QList<int>{};
    }
    void parsesLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(StopsFile::Stops, stops);
        QFETCH(QList<int>, problemLines);
        const StopsFile::ReadResult read = StopsFile::parse(bytes);
        QCOMPARE(read.stops, stops);
        QList<int> lines;
        for (const DataProblem& p : read.problems) {
            lines << p.line;
            QVERIFY(!p.what.isEmpty());
        }
        // The order counts as well: problems must come in the order of the lines, with one entry
        // for each bad value.
        QCOMPARE(lines, problemLines);
    }

    void timeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("seconds");
        QTest::newRow("h:mm") << "7:05" << true << 25500;
        QTest::newRow("hh:mm:ss") << "07:05:09" << true << 25509;
        QTest::newRow("past 24") << "26:00:00" << true << 93600;
        // Empty text is valid and means no time. It yields -1 just like refused text, and only the
        // flag tells the two apart.
        QTest::newRow("empty") << "" << true << -1;
        QTest::newRow("minute 60") << "7:60" << false << -1;
        QTest::newRow("one digit minute") << "7:5" << false << -1;
        QTest::newRow("sign") << "-7:00" << false << -1;
        QTest::newRow("hour only") << "7" << false << -1;
        QTest::newRow("four parts") << "1:00:00:00" << false << -1;
        // The form is right, so it is the size of the hour that gets this refused.
        QTest::newRow("huge hour") << "999:00" << false << -1;
    }
    void timeTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, seconds);
        // Starts out false so that the valid cases pass only if parseTime sets the flag itself.
        bool fine = false;
        const auto time = StopsFile::parseTime(text, &fine);
        QCOMPARE(fine, ok);
        QCOMPARE(time.value_or(-1), seconds);
        // A time written out as text must parse to the same second. Empty and refused texts have
        // no value and skip this.
        if (time)
            QCOMPARE(StopsFile::parseTime(StopsFile::timeText(time)), time);
    }

    void writesAndReadsBack()
    {
        QTemporaryDir dir;
        const QString fare = dir.filePath(QStringLiteral("12.hy3"));
        const StopsFile::Stops stops{stopOf(25200, 25230, 35.1234567, 139.7654321, 0.0), {},
                                     stopOf({}, 90000, {}, {}, 3.25)};
        QCOMPARE(StopsFile::writeFor(fare, stops), std::nullopt);
        // The empty second stop gets no line; the number 3 on the next line keeps the third stop
        // in its place. A km of 0 is written as 0, so it does not come back as empty.
        QCOMPARE(bytesOf(fare + ".stops"), QByteArray("row,arrival,departure,latitude,longitude,km\n"
                                                      "1,7:00:00,7:00:30,35.1234567,139.7654321,0\n"
                                                      "3,,25:00:00,,,3.25\n"));
        const StopsFile::ReadResult read = StopsFile::readFor(fare);
        QVERIFY(read.found);
        QCOMPARE(read.stops, stops);
        QVERIFY(read.problems.empty());
        // Nothing left to keep: the file goes.
        QCOMPARE(StopsFile::writeFor(fare, StopsFile::Stops{{}, {}}), std::nullopt);
        QVERIFY(!QFile::exists(fare + ".stops"));
    }

    // A route with only the old distance file reads its distances; once the new file is
    // written it is the one read, and the old file is left as it was.
    void takesOverTheDistanceFile()
    {
        QTemporaryDir dir;
        const QString fare = dir.filePath(QStringLiteral("5.hy3"));
        // The old file has one distance a line, and the line number is the row. The blank line
        // leaves row 2 empty, and "xyz" adds no fourth stop.
        writeBytes(fare + ".km", "0\n\n1.5\nxyz\n");
        StopsFile::ReadResult read = StopsFile::readFor(fare);
        QVERIFY(read.found);
        QCOMPARE(read.stops, (StopsFile::Stops{stopOf({}, {}, {}, {}, 0.0), {}, stopOf({}, {}, {}, {}, 1.5)}));
        // Gives row 2 something the old file cannot hold, so the later comparison shows that the
        // data came from the new file.
        read.stops[1].departure = 3600;
        QCOMPARE(StopsFile::writeFor(fare, read.stops), std::nullopt);
        // Changes the old file after the new one exists. Were it still consulted, row 1 would come
        // back with 9 instead of 0.
        writeBytes(fare + ".km", "9\n");
        QCOMPARE(StopsFile::readFor(fare).stops, read.stops);
        QCOMPARE(bytesOf(fare + ".km"), QByteArray("9\n"));
    }

    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("huge") << "huge";
    }
    void refusesWhatIsNotAFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString fare = dir.filePath(QStringLiteral("7.hy3"));
        const QString path = fare + ".stops";
        // Only the side file is created; no fare file exists at the path passed to readFor.
        // Opening the FIFO would block without a writer, so it has to be refused beforehand.
        if (kind == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else
            writeBytes(path, "row\n" + QByteArray(StopsFile::MaxBytes, '\n'));
        const StopsFile::ReadResult read = StopsFile::readFor(fare);
        // Something is there but cannot be used: found is true, and failure tells this apart from
        // a route that has no side file.
        QVERIFY(read.found);
        QVERIFY(read.failure);
        QVERIFY(read.stops.empty());
        // Writing must not replace a FIFO or a folder either. The oversized file is a regular one,
        // and this test says nothing about writing over it.
        if (kind != "huge")
            QVERIFY(StopsFile::writeFor(fare, StopsFile::Stops{stopOf(1, 2)}));
    }

    void reviewsTheWhole_data()
    {
        QTest::addColumn<StopsFile::Stops>("stops");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("in order") << StopsFile::Stops{stopOf(100, 120, 35, 139, 0), stopOf(200, {}, {}, {}, 1)}
                                  << QList<int>{};
        QTest::newRow("departure before arrival") << StopsFile::Stops{stopOf(200, 100)} << QList<int>{1};
        // The empty stop between does not reset the comparison: 400 is measured against the 500 of
        // row 1 and reported at row 3.
        QTest::newRow("time going back, gap between")
            << StopsFile::Stops{stopOf(500, {}), {}, stopOf(400, {})} << QList<int>{3};
        QTest::newRow("km going back") << StopsFile::Stops{stopOf({}, {}, {}, {}, 2), stopOf({}, {}, {}, {}, 1)}
                                       << QList<int>{2};
        // A position needs both coordinates. One alone is reported, while a stop with neither is
        // accepted, as the second stop of "in order" shows.
        QTest::newRow("latitude alone") << StopsFile::Stops{stopOf({}, {}, 35)} << QList<int>{1};
    }
    void reviewsTheWhole()
    {
        QFETCH(StopsFile::Stops, stops);
        QFETCH(QList<int>, rows);
        QList<int> found;
        // Here a problem is located by its row, counted from 1, and not by a line of text as in
        // parse.
        for (const DataProblem& p : StopsFile::review(stops))
            found << p.record;
        QCOMPARE(found, rows);
    }
};

RUVANO_TEST(tst_stopsfile)
#include "tst_stopsfile.moc"
