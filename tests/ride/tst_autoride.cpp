// The ride that runs by itself, on the test clock: on the timetable each press at its
// simulated time, at every speed, stopped and resumed; on a recorded track each stop
// once and in order, whatever a press takes; refusals and bad tracks said, not pressed.
#include "TestRegistry.h"
#include "RideFixtures.h"

#include "base/Clock.h"
#include "ride/AutoRide.h"
#include "ride/RideConsole.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A board that steps on the test clock: each press moves it one row at once (unless it
// is told to let some presses pass without moving, as announcements without a step flag
// do) and finishes pressMs later, as a waited sound would.
class TestBoard : public RideConsole {
public:
    TestBoard(Clock& clock, QString fareFile, int rows) : m_clock(clock), m_fareFile(std::move(fareFile)), m_rows(rows)
    {
        m_finish.setSingleShot(true);
        QObject::connect(&m_finish, &ClockTimer::timeout, [this] { finishPress(); });
    }

    bool routeIsSet() const override { return set; }
    int currentRow() const override { return row; }
    int rowCount() const override { return m_rows; }
    QString fareFile() const override { return m_fareFile; }
    QString stopName(int r) const override { return QStringLiteral("停留所%1").arg(r + 1); }
    void step(std::function<void(const QString&)> done) override
    {
        ++presses;
        overlapping += m_done ? 1 : 0;
        if (!refusal.isEmpty()) {
            done(refusal);
            return;
        }
        if (pressesWithoutMove > 0)
            --pressesWithoutMove;
        else if (row + 1 < m_rows)
            moves << ++row;
        moments << m_clock.now();
        m_done = std::move(done);
        if (pressMs == 0)
            finishPress();
        else
            m_finish.start(pressMs);
    }

    bool set = true;
    int row = 0;
    int pressMs = 0;
    int pressesWithoutMove = 0;
    QString refusal;
    int presses = 0;
    int overlapping = 0;     // presses made while one had not finished
    QList<int> moves;        // rows moved to
    QList<qint64> moments;   // the clock at each press

private:
    void finishPress()
    {
        std::exchange(m_done, {})(QString());
    }

    Clock& m_clock;
    QString m_fareFile;
    int m_rows;
    ClockTimer m_finish{m_clock};
    std::function<void(const QString&)> m_done;
};

// A route's side file in a folder of its own; fare() is the fare file it goes with.
struct RouteFolder {
    QTemporaryDir dir;
    QString fare() const { return dir.filePath(QStringLiteral("31.hy3")); }
    bool write(const QByteArray& stops) const
    {
        QFile f(StopsFile::pathFor(fare()));
        return f.open(QIODevice::WriteOnly) && f.write(stops) == stops.size();
    }
    QString file(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? f.fileName() : QString();
    }
};

int rowsIn(const QByteArray& stops)
{
    return int(stops.trimmed().count('\n'));
}

// Seconds of the day "7:02:30" and back.
double secondsOf(const char* time)
{
    return *StopsFile::parseTime(QString::fromLatin1(time));
}

RideSettings timetableAt(int speed)
{
    RideSettings s;
    s.speed = speed;
    return s;
}

RideSettings trackAt(const QString& file, int speed)
{
    RideSettings s;
    s.source = RideSettings::Source::TrackFile;
    s.trackFile = file;
    s.speed = speed;
    return s;
}

// Advances the clock in frames until the ride is no longer running (or limit ms).
void runOut(Clock& clock, const AutoRide& ride, qint64 limitMs)
{
    for (qint64 t = 0; ride.isRunning() && t < limitMs; t += 100)
        clock.advance(100);
}

const QByteArray Header = "row,arrival,departure,latitude,longitude,km\n";

} // namespace

class tst_autoride : public QObject {
    Q_OBJECT
private slots:
    void timetable_data()
    {
        QTest::addColumn<QByteArray>("stops");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QStringList>("pressedAt"); // the simulated time of each press
        QTest::addColumn<QString>("end");
        QTest::newRow("every row timed, 60x")
            << RideFixtures::bytesOf(RideFixtures::path(QStringLiteral("31.hy3.stops"))) << 60
            << QStringList{"7:00:00", "7:02:00", "7:04:00", "7:06:00", "7:08:00", "7:10:00", "7:12:00"}
            << QStringLiteral("終点に着きました。");
        QTest::newRow("between times by distance, 30x")
            << Header + "1,,7:00,,,0\n2,,,,,1\n3,,,,,1.5\n4,,7:10:40,,,4\n5,7:20,,,,\n" << 30
            << QStringList{"7:00:00", "7:02:40", "7:04:00", "7:10:40"} << QStringLiteral("終点に着きました。");
        QTest::newRow("between times evenly, 1x")
            << Header + "1,6:59,7:00,,,\n2,,,,,\n3,7:04,7:04,,,\n" << 1 << QStringList{"7:00:00", "7:02:00"}
            << QStringLiteral("終点に着きました。");
        QTest::newRow("times end before the last stop, 10x")
            << Header + "1,,7:00,,,\n2,,7:02,,,\n3,,,,,\n4,,,,,\n" << 10 << QStringList{"7:00:00", "7:02:00"}
            << QStringLiteral("3行目から先の時刻がありません。");
    }
    // Each press at its simulated time: the clock ran (simulated - start) / speed.
    void timetable()
    {
        QFETCH(QByteArray, stops);
        QFETCH(int, speed);
        QFETCH(QStringList, pressedAt);
        QFETCH(QString, end);
        RouteFolder route;
        QVERIFY(route.write(stops));
        Clock clock(Clock::Mode::Driven);
        TestBoard board(clock, route.fare(), rowsIn(stops));
        AutoRide ride(clock, board);
        ride.setSettings(timetableAt(speed));
        QVERIFY2(ride.start(), qPrintable(ride.message()));
        const double start = *ride.timetableSeconds();
        runOut(clock, ride, 24 * 3600 * 1000);

        QCOMPARE(board.moments.size(), pressedAt.size());
        for (qsizetype i = 0; i < pressedAt.size(); ++i) {
            const double due = (secondsOf(pressedAt[i].toLatin1()) - start) * 1000 / speed;
            QVERIFY2(std::abs(board.moments[i] - due) <= 1, qPrintable(QStringLiteral("press %1 at %2 ms, due %3 ms")
                                                                            .arg(i + 1).arg(board.moments[i]).arg(due)));
        }
        QCOMPARE(ride.state(), AutoRide::State::Finished);
        QCOMPARE(ride.message(), end);
        QCOMPARE(ride.stepsTaken(), int(pressedAt.size()));
    }

    // The speed changed on the way and a stop in between keep the ride's clock where it
    // was; started again, the ride goes on with the row it had reached.
    void speedAndStopKeepTheClock()
    {
        RouteFolder route;
        QVERIFY(route.write(RideFixtures::bytesOf(RideFixtures::path(QStringLiteral("31.hy3.stops")))));
        Clock clock(Clock::Mode::Driven);
        TestBoard board(clock, route.fare(), 8);
        AutoRide ride(clock, board);
        ride.setSettings(timetableAt(60));
        QVERIFY(ride.start());
        QCOMPARE(*ride.timetableSeconds(), secondsOf("6:59:50"));
        clock.advance(1000);                       // 60 s of the ride: 7:00:50, one press
        QCOMPARE(board.row, 1);
        QVERIFY(ride.setSpeed(10));
        QVERIFY(!ride.setSpeed(3));
        QCOMPARE(*ride.timetableSeconds(), secondsOf("7:00:50"));
        clock.advance(6000);                       // 60 s more at 10x: 7:01:50
        QCOMPARE(board.row, 1);
        QCOMPARE(*ride.timetableSeconds(), secondsOf("7:01:50"));
        ride.stop();
        clock.advance(60'000);
        QCOMPARE(*ride.timetableSeconds(), secondsOf("7:01:50"));
        QCOMPARE(ride.state(), AutoRide::State::Stopped);
        QVERIFY(ride.start());
        QCOMPARE(*ride.timetableSeconds(), secondsOf("7:01:50"));
        clock.advance(999);                        // 7:02:00 falls due after 10 s at 10x
        QCOMPARE(board.row, 1);
        clock.advance(1);
        QCOMPARE(board.row, 2);
        QCOMPARE(board.presses, 2);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("said");
        QTest::newRow("no route set") << "unset" << QStringLiteral("系統設定をしてから");
        QTest::newRow("no side file") << "no stops" << QStringLiteral("31.hy3.stops がありません");
        QTest::newRow("side file a folder") << "stops folder" << QStringLiteral("31.hy3.stops を読めません");
        QTest::newRow("at the last stop") << "last row" << QStringLiteral("終点です。");
        QTest::newRow("no times about the row") << "untimed" << QStringLiteral("1行目の発車時刻がありません");
        QTest::newRow("no places ahead") << "unplaced" << QStringLiteral("緯度・経度がありません");
        QTest::newRow("no track chosen") << "no track" << QStringLiteral("記録ファイルが選ばれていません。");
        QTest::newRow("track missing") << "missing track" << QStringLiteral("記録ファイル gone.gpx は使えません");
        QTest::newRow("track without times")
            << "timeless track" << QStringLiteral("記録ファイル ride.gpx は使えません: 時刻のある位置が一つもありません。");
        QTest::newRow("track neither GPX nor NMEA") << "text track" << QStringLiteral("GPXでもNMEAでもありません。");
        QTest::newRow("track too large") << "huge track" << QStringLiteral("大きすぎます");
    }
    // A ride that cannot start says why and presses nothing.
    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, said);
        RouteFolder route;
        Clock clock(Clock::Mode::Driven);
        TestBoard board(clock, route.fare(), 8);
        RideSettings settings;
        const QByteArray placed = RideFixtures::bytesOf(RideFixtures::path(QStringLiteral("31.hy3.stops")));
        if (setup == "stops folder")
            QVERIFY(QDir().mkdir(StopsFile::pathFor(route.fare())));
        else if (setup == "untimed")
            QVERIFY(route.write(Header + "1,,,35.68,139.7,\n2,,,35.68,139.71,\n"));
        else if (setup == "unplaced")
            QVERIFY(route.write(Header + "1,,7:00,,,\n2,,7:02,,,\n"));
        else if (setup != "no stops")
            QVERIFY(route.write(placed));
        board.set = setup != "unset";
        board.row = setup == "last row" ? 7 : 0;
        const std::map<QString, QByteArray> tracks{
            {QStringLiteral("timeless track"), "<gpx><trk><trkseg><trkpt lat=\"35.68\" lon=\"139.7\"/></trkseg></trk></gpx>"},
            {QStringLiteral("text track"), "bus ride\n"},
        };
        if (setup == "unplaced" || setup == "no track")
            settings = trackAt(QString(), 1);
        else if (setup == "missing track")
            settings = trackAt(route.dir.filePath(QStringLiteral("gone.gpx")), 1);
        else if (tracks.count(setup))
            settings = trackAt(route.file(QStringLiteral("ride.gpx"), tracks.at(setup)), 1);
        else if (setup == "huge track") {
            QFile f(route.dir.filePath(QStringLiteral("huge.nmea")));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(TrackFile::MaxBytes + 1));
            settings = trackAt(f.fileName(), 1);
        }
        if (setup == "unplaced")
            settings.trackFile = RideFixtures::path(QStringLiteral("ride.nmea"));
        AutoRide ride(clock, board);
        ride.setSettings(settings);
        QVERIFY(!ride.start());
        QVERIFY2(ride.message().contains(said), qPrintable(ride.message()));
        QCOMPARE(ride.state(), AutoRide::State::Stopped);
        clock.advance(600'000);
        QCOMPARE(board.presses, 0);
    }

    void presses_data()
    {
        QTest::addColumn<int>("withoutMove");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("said");
        QTest::newRow("an announcement that does not step") << 1 << QString() << 2 << 1 << QString();
        QTest::newRow("presses that never step")
            << 100 << QString() << AutoRide::MaxPressesWithoutStep << 0 << QStringLiteral("表示が次の停留所に進みません");
        QTest::newRow("the console refuses") << 0 << QStringLiteral("表示消去中のため送れません。") << 1 << 0
                                             << QStringLiteral("表示消去中のため送れません。 自動運行を停止しました。");
    }
    // One step of the ride is as many presses as it takes the board to reach the next
    // stop, within a bound; a refusal stops the ride with its reason.
    void presses()
    {
        QFETCH(int, withoutMove);
        QFETCH(QString, refusal);
        QFETCH(int, presses);
        QFETCH(int, row);
        QFETCH(QString, said);
        RouteFolder route;
        QVERIFY(route.write(RideFixtures::bytesOf(RideFixtures::path(QStringLiteral("31.hy3.stops")))));
        Clock clock(Clock::Mode::Driven);
        TestBoard board(clock, route.fare(), 8);
        board.pressesWithoutMove = withoutMove;
        board.refusal = refusal;
        board.pressMs = 500;
        AutoRide ride(clock, board);
        ride.setSettings(timetableAt(60));
        QVERIFY(ride.start());
        clock.advance(167 + presses * 500);        // 7:00:00 and the presses it takes
        QCOMPARE(board.presses, presses);
        QCOMPARE(board.row, row);
        QCOMPARE(board.overlapping, 0);
        QVERIFY2(said.isEmpty() ? ride.message().isEmpty() : ride.message().contains(said), qPrintable(ride.message()));
        QCOMPARE(ride.isRunning(), said.isEmpty());
    }

    void trackRide_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("pressMs");
        QTest::newRow("NMEA at 60x") << "ride.nmea" << 60 << 0;
        QTest::newRow("GPX at 60x") << "ride.gpx" << 60 << 0;
        QTest::newRow("NMEA at 10x, presses of 4 s") << "ride.nmea" << 10 << 4000;
        QTest::newRow("GPX at 1x, presses of 30 s") << "ride.gpx" << 1 << 30'000;
    }
    // The recorded ride (a standstill, a stop driven through, one gone round, a lost fix)
    // steps the board once per stop and in order, never while a press is running, and
    // pauses while the fix is lost.
    void trackRide()
    {
        QFETCH(QString, file);
        QFETCH(int, speed);
        QFETCH(int, pressMs);
        RouteFolder route;
        QVERIFY(route.write(RideFixtures::bytesOf(RideFixtures::path(QStringLiteral("31.hy3.stops")))));
        Clock clock(Clock::Mode::Driven);
        TestBoard board(clock, route.fare(), 8);
        board.pressMs = pressMs;
        AutoRide ride(clock, board);
        ride.setSettings(trackAt(RideFixtures::path(file), speed));
        QStringList states;
        QObject::connect(&ride, &AutoRide::changed, [&] {
            if (ride.state() == AutoRide::State::Waiting && !states.contains(ride.message()))
                states << ride.message();
        });
        QVERIFY2(ride.start(), qPrintable(ride.message()));
        runOut(clock, ride, 3600 * 1000);

        QCOMPARE(board.moves, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(board.presses, 7);
        QCOMPARE(board.overlapping, 0);
        QCOMPARE(ride.state(), AutoRide::State::Finished);
        QCOMPARE(states, QStringList{QStringLiteral("記録ファイルの測位が途切れています。 位置が戻るまで一時停止しています。")});
    }

    // A track with faults in it runs on the points it has, saying what was left out.
    void trackWithFaults()
    {
        QByteArray nmea = RideFixtures::bytesOf(RideFixtures::path(QStringLiteral("ride.nmea")));
        QList<QByteArray> lines = nmea.split('\n');
        lines[4] = "$GPRMC,065959.00,A,3540.7947,N,13941.9943,E,0.0,0.0,010426,,,A";   // back in time
        lines[6] = "$GPRMC,070003.00,A,9140.7947,N,13941.9943,E,0.0,0.0,010426,,,A";   // latitude 91
        RouteFolder route;
        QVERIFY(route.write(RideFixtures::bytesOf(RideFixtures::path(QStringLiteral("31.hy3.stops")))));
        Clock clock(Clock::Mode::Driven);
        TestBoard board(clock, route.fare(), 8);
        AutoRide ride(clock, board);
        ride.setSettings(trackAt(route.file(QStringLiteral("faults.nmea"), lines.join('\n')), 60));
        QVERIFY(ride.start());
        QVERIFY2(ride.message().startsWith(QStringLiteral("5行目: 時刻が前の点より前に戻っています。")), qPrintable(ride.message()));
        runOut(clock, ride, 3600 * 1000);
        QCOMPARE(board.moves, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    }
};

RUVANO_TEST(tst_autoride)
#include "tst_autoride.moc"
