// Recorded tracks: NMEA logs and GPX files read into fixes in time order, with what
// was left out named by its line, and files that cannot be ridden refused.
#include "TestRegistry.h"
#include "RideFixtures.h"

#include "ride/GpxTrack.h"
#include "ride/NmeaLog.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a full NMEA sentence round the body: the checksum is the XOR of every byte between the $
// and the *, so the body must be passed without either sign. The cases below can then change one
// field and still carry a matching checksum.
QByteArray sentence(const QByteArray& body)
{
    unsigned sum = 0;
    for (char c : body)
        sum ^= uchar(c);
    // The checksum is two hex digits, so a sum below 16 needs its leading zero: 5 is written as
    // 05.
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// The caller supplies the trkseg elements itself, which lets a case hold several segments, or
// leave one unclosed.
QByteArray gpx(const QByteArray& inside)
{
    return "<?xml version=\"1.0\"?><gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk>"
        + inside + "</trk></gpx>";
}

} // namespace

// Qt Test runs each _data slot first and then its partner once per row. A QFETCH must use the name
// and type given to addColumn.
class tst_track : public QObject {
    Q_OBJECT
private slots:
    // The column fixes counts placed points, lost counts the invalid entries that mark a gap, and
    // problemLines holds line numbers counted from 1.
    void readsNmea_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<int>("fixes");
        QTest::addColumn<int>("lost");
        QTest::addColumn<QList<int>>("problemLines");
        const QByteArray rmc = sentence("GPRMC,070000.00,A,3540.8000,N,13942.0000,E,0.0,0.0,010426,,,A");
        const QByteArray gga = sentence("GNGGA,070001.00,3540.8000,N,13942.0100,E,1,08,1.0,10.0,M,40.0,M,,");
        QTest::newRow("RMC and GGA, any talker") << rmc + gga << 2 << 0 << QList<int>{};
        // Both sentences say 07:00:00. The repeat is neither a second fix nor a problem, unlike a
        // time that goes back.
        QTest::newRow("same moment twice is one fix")
            << rmc + sentence("GPGGA,070000.00,3540.8000,N,13942.0000,E,1,08,1.0,10.0,M,40.0,M,,") << 1 << 0
            << QList<int>{};
        QTest::newRow("no checksum is taken") << QByteArray("$GPGGA,070000,3540.8,N,13942.0,E,1,08,1.0,1,M,1,M,,\n")
                                              << 1 << 0 << QList<int>{};
        // The last four bytes of rmc are its two checksum digits and the CR LF, so this swaps only
        // the checksum. The sentence after it must still give its fix.
        QTest::newRow("bad checksum left out") << rmc.left(rmc.size() - 4) + "00\r\n" + gga << 1 << 0 << QList<int>{1};
        // Status V and GGA quality 0 both mean no position. Two such sentences in a row make one
        // gap, not two.
        QTest::newRow("status V is lost")
            << rmc + sentence("GPRMC,070001.00,V,,,,,,,010426,,,N") + sentence("GPGGA,070002.00,,,,,0,00,99.9,,M,,M,,")
            << 1 << 1 << QList<int>{};
        QTest::newRow("time going back")
            << gga + rmc << 1 << 0 << QList<int>{2};
        // One fault per line: latitude 95 degrees, letters in the time, and 60.8 minutes, which is
        // too many although 35 degrees is in range.
        QTest::newRow("out of range, unreadable time")
            << sentence("GPGGA,070000.00,9540.8000,N,13942.0000,E,1,08,1.0,10.0,M,40.0,M,,")
                   + sentence("GPGGA,07xx00.00,3540.8000,N,13942.0000,E,1,08,1.0,10.0,M,40.0,M,,")
                   + sentence("GPGGA,070000.00,3560.8000,N,13942.0000,E,1,08,1.0,10.0,M,40.0,M,,")
            << 0 << 0 << QList<int>{1, 2, 3};
        QTest::newRow("other sentences and noise skipped")
            << sentence("GPGSV,3,1,11,01,02,03,04") + "garbage\n" + rmc << 1 << 0 << QList<int>{2};
        // The cut leaves "$GNGGA,070001.00,354". A missing checksum alone is accepted above, so
        // this line has to fail on its missing fields.
        QTest::newRow("cut off mid-line") << rmc + gga.left(20) << 1 << 0 << QList<int>{2};
        // GGA carries a time but no date. Going from 23:59:59 to 00:00:01 has to be taken as the
        // next day, not as time going back.
        QTest::newRow("GGA past midnight")
            << sentence("GPGGA,235959.00,3540.8,N,13942.0,E,1,08,1.0,1,M,1,M,,")
                   + sentence("GPGGA,000001.00,3540.8,N,13942.0,E,1,08,1.0,1,M,1,M,,")
            << 2 << 0 << QList<int>{};
    }
    void readsNmea()
    {
        QFETCH(QByteArray, log);
        QFETCH(int, fixes);
        QFETCH(int, lost);
        QFETCH(QList<int>, problemLines);
        const Track track = TrackFile::parse(log);
        // Holds even for the row where no line gives a fix: bad lines are problems, not a failure
        // of the whole log.
        QVERIFY(!track.failure);
        int valid = 0;
        int gaps = 0;
        for (std::size_t i = 0; i < track.fixes.size(); ++i) {
            (track.fixes[i].valid ? valid : gaps)++;
            // Strictly later, gaps included, so two entries can never share a moment.
            if (i > 0)
                QVERIFY(track.fixes[i].time > track.fixes[i - 1].time);
        }
        QCOMPARE(valid, fixes);
        QCOMPARE(gaps, lost);
        QList<int> lines;
        for (const DataProblem& p : track.problems)
            lines << p.line;
        QCOMPARE(lines, problemLines);
    }

    void nmeaPlaceAndTime()
    {
        // Degrees and minutes are run together: 3540.8000 is 35 degrees 40.8 minutes, and S and W
        // make the values negative. The date 311226 is day, month, year, and .50 s becomes 500 ms.
        const Track track = NmeaLog::parse(sentence("GPRMC,123456.50,A,3540.8000,S,13942.0000,W,0.0,0.0,311226,,,A"));
        QCOMPARE(track.fixes.size(), std::size_t(1));
        QCOMPARE(track.fixes[0].latitude, -(35 + 40.8 / 60));
        QCOMPARE(track.fixes[0].longitude, -(139 + 42.0 / 60));
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(track.fixes[0].time, Qt::UTC),
                 QDateTime(QDate(2026, 12, 31), QTime(12, 34, 56, 500), Qt::UTC));
    }

    void readsGpx_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("fixes");
        QTest::addColumn<int>("lost");
        QTest::addColumn<int>("problems");
        QTest::addColumn<bool>("rideable");
        const QByteArray p1 = "<trkpt lat=\"35.68\" lon=\"139.70\"><time>2026-04-01T07:00:00Z</time></trkpt>";
        // An ele before the time and a fraction of a second must not disturb the reading of the
        // point.
        const QByteArray p2 = "<trkpt lat=\"35.68\" lon=\"139.71\"><ele>3</ele><time>2026-04-01T07:00:01.5Z</time></trkpt>";
        const QByteArray p3 = "<trkpt lat=\"35.68\" lon=\"139.72\"><time>2026-04-01T07:00:09Z</time></trkpt>";
        QTest::newRow("one segment") << gpx("<trkseg>" + p1 + p2 + "</trkseg>") << 2 << 0 << 0 << true;
        // The break between segments becomes one invalid entry beside the three placed points.
        QTest::newRow("two segments: a gap") << gpx("<trkseg>" + p1 + p2 + "</trkseg><trkseg>" + p3 + "</trkseg>")
                                             << 3 << 1 << 0 << true;
        QTest::newRow("time-less") << gpx("<trkseg><trkpt lat=\"35\" lon=\"139\"/><trkpt lat=\"35\" lon=\"139.1\"/></trkseg>")
                                   << 0 << 0 << 2 << false;
        // The points come at 1.5 s, 0 s and 9 s. The middle one is left out, and the last is still
        // taken because it is later than the first.
        QTest::newRow("times going back") << gpx("<trkseg>" + p2 + p1 + p3 + "</trkseg>") << 2 << 0 << 1 << true;
        // "nan" can be read as a number, yet it compares false with any bound, so it needs its own
        // row beside latitude 95.
        QTest::newRow("out of range") << gpx("<trkseg><trkpt lat=\"95\" lon=\"139\"><time>2026-04-01T07:00:00Z</time>"
                                             "</trkpt><trkpt lat=\"nan\" lon=\"1\"><time>2026-04-01T07:00:01Z</time>"
                                             "</trkpt>" + p3 + "</trkseg>")
                                      << 1 << 0 << 2 << true;
        // The segment is never closed, so the XML error comes after two complete points. Those are
        // kept and the error counts as one problem.
        QTest::newRow("truncated") << gpx("<trkseg>" + p1 + p2).left(300) << 2 << 0 << 1 << true;
        QTest::newRow("broken XML") << QByteArray("<gpx><trk><trkseg><trkpt lat=\"1\" lon=<<<") << 0 << 0 << 1 << false;
        QTest::newRow("not a track") << QByteArray("hello\n") << 0 << 0 << 0 << false;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << false;
    }
    void readsGpx()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, fixes);
        QFETCH(int, lost);
        QFETCH(int, problems);
        QFETCH(bool, rideable);
        const Track track = TrackFile::parse(file);
        int valid = 0;
        int gaps = 0;
        for (const Fix& f : track.fixes)
            (f.valid ? valid : gaps)++;
        QCOMPARE(valid, fixes);
        QCOMPARE(gaps, lost);
        QCOMPARE(int(track.problems.size()), problems);
        // Whatever cannot be ridden says why.
        QCOMPARE(track.message().isEmpty(), rideable && problems == 0);
        // Rideable takes both: no failure and at least one placed fix. "hello" and the empty file
        // list no problems, so the check above makes sure that they still give a message.
        QCOMPARE(!track.failure && valid > 0, rideable);
    }

    // The same ride as GPX and as NMEA gives the same fixes (GPX has no lost points, only
    // the gap), and a huge or unreadable file is refused whole.
    void fixtureFilesAgree()
    {
        const Track nmea = TrackFile::read(RideFixtures::path(QStringLiteral("ride.nmea")));
        const Track gpxTrack = TrackFile::read(RideFixtures::path(QStringLiteral("ride.gpx")));
        QVERIFY(nmea.problems.empty());
        QVERIFY(gpxTrack.problems.empty());
        Fixes placed;
        for (const Fix& f : nmea.fixes) {
            if (f.valid)
                placed.push_back(f);
        }
        QCOMPARE(placed.size(), std::size_t(std::count_if(gpxTrack.fixes.begin(), gpxTrack.fixes.end(),
                                                          [](const Fix& f) { return f.valid; })));
        QCOMPARE(std::count_if(nmea.fixes.begin(), nmea.fixes.end(), [](const Fix& f) { return !f.valid; }), 1);
        QCOMPARE(std::count_if(gpxTrack.fixes.begin(), gpxTrack.fixes.end(), [](const Fix& f) { return !f.valid; }), 1);
        for (std::size_t i = 0, j = 0; i < placed.size(); ++i, ++j) {
            // placed has no gaps but the GPX list does, so j steps over them. The equal counts
            // checked above keep j inside the list.
            while (!gpxTrack.fixes[j].valid)
                ++j;
            QCOMPARE(placed[i].time, gpxTrack.fixes[j].time);
            // 1e-5 degrees of latitude is about 1.1 m. It leaves room for rounding between the
            // formats, as 0.0001 minute is about 1.7e-6 degrees.
            QVERIFY(std::abs(placed[i].latitude - gpxTrack.fixes[j].latitude) < 1e-5);
            QVERIFY(std::abs(placed[i].longitude - gpxTrack.fixes[j].longitude) < 1e-5);
        }
    }

    void refusesFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("huge") << "huge";
    }
    void refusesFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ride.gpx"));
        // A folder named like a track exists but cannot be read as a file. For "missing" nothing
        // is created at the path.
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "huge") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Resizing gives a file one byte over the limit without writing its content, and f
            // closes at the end of this block, before the read.
            QVERIFY(f.resize(TrackFile::MaxBytes + 1));
        }
        const Track track = TrackFile::read(path);
        QVERIFY(track.failure);
        QVERIFY(!track.message().isEmpty());
        QVERIFY(track.fixes.empty());
    }
};

RUVANO_TEST(tst_track)
#include "tst_track.moc"
