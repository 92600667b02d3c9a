// A ride on positions from a real gpsd: gpsfake feeds the recorded ride of route 31 to
// a private gpsd on a free port, and the board steps once per stop, in order. Without a
// gpsd, or when it goes away mid-ride, the ride waits and says so, and never bursts.
#include "TestRegistry.h"
#include "RideFixtures.h"
#include "ride/GpsFake.h"

#include "base/Clock.h"
#include "ride/AutoRide.h"
#include "ride/RideConsole.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A board that steps at once on each press.
class TestBoard : public RideConsole {
public:
    explicit TestBoard(QString fareFile) : m_fareFile(std::move(fareFile)) {}
    bool routeIsSet() const override { return true; }
    int currentRow() const override { return row; }
    int rowCount() const override { return 8; }
    QString fareFile() const override { return m_fareFile; }
    QString stopName(int r) const override { return QString::number(r + 1); }
    void step(std::function<void(const QString&)> done) override
    {
        if (row + 1 < rowCount())
            moves << ++row;
        done({});
    }
    int row = 0;
    QList<int> moves;

private:
    QString m_fareFile;
};

RideSettings gpsdOn(int port)
{
    RideSettings s;
    s.source = RideSettings::Source::Gpsd;
    s.gpsdHost = QStringLiteral("localhost");
    s.gpsdPort = port;
    return s;
}

struct RouteFolder {
    QTemporaryDir dir;
    QString fare() const { return dir.filePath(QStringLiteral("31.hy3")); }
    bool writeStops() const
    {
        const QByteArray bytes = RideFixtures::bytesOf(RideFixtures::path(QStringLiteral("31.hy3.stops")));
        QFile f(StopsFile::pathFor(fare()));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    QString halfLog() const
    {
        const QByteArray log = RideFixtures::bytesOf(RideFixtures::path(QStringLiteral("ride.nmea")));
        QFile f(dir.filePath(QStringLiteral("half.nmea")));
        const QByteArray half = log.left(log.indexOf("$GPRMC,070300"));
        return f.open(QIODevice::WriteOnly) && f.write(half) == half.size() ? f.fileName() : QString();
    }
};

} // namespace

class tst_gpsd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("gpsfake")).isEmpty(),
                 "gpsfake (Debian's gpsd-clients) is needed: scripts/install-deps installs it");
    }

    void rideThroughGpsd()
    {
        RouteFolder route;
        QVERIFY(route.writeStops());
        GpsFake fake;
        QVERIFY(fake.start(RideFixtures::path(QStringLiteral("ride.nmea"))));
        Clock clock;
        TestBoard board(route.fare());
        AutoRide ride(clock, board);
        ride.setSettings(gpsdOn(fake.port));
        QStringList waits;
        QObject::connect(&ride, &AutoRide::changed, [&] {
            if (ride.state() == AutoRide::State::Waiting && !waits.contains(ride.message()))
                waits << ride.message();
        });
        QVERIFY(ride.start());
        QTRY_VERIFY_WITH_TIMEOUT(ride.state() == AutoRide::State::Finished, 60'000);
        QCOMPARE(board.moves, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        QVERIFY2(waits.contains(QStringLiteral("GPSの測位が途切れました。 位置が戻るまで一時停止しています。")),
                 qPrintable(waits.join('\n')));
    }

    // gpsd ends with the half of the ride it was fed: the ride waits with the reason
    // and the board stays where the positions left it.
    void gpsdGoesAway()
    {
        RouteFolder route;
        QVERIFY(route.writeStops());
        GpsFake fake;
        QVERIFY(fake.start(route.halfLog()));
        Clock clock;
        TestBoard board(route.fare());
        AutoRide ride(clock, board);
        ride.setSettings(gpsdOn(fake.port));
        QVERIFY(ride.start());
        QTRY_VERIFY_WITH_TIMEOUT(fake.process.state() == QProcess::NotRunning, 60'000);
        QTRY_VERIFY_WITH_TIMEOUT(ride.state() == AutoRide::State::Waiting && !board.moves.isEmpty(), 10'000);
        QVERIFY2(ride.message().contains(QStringLiteral("gpsd")), qPrintable(ride.message()));
        QCOMPARE(board.moves, (QList<int>{1, 2, 3, 4}));
        QVERIFY(ride.isRunning());
    }

    void noGpsd()
    {
        RouteFolder route;
        QVERIFY(route.writeStops());
        Clock clock;
        TestBoard board(route.fare());
        AutoRide ride(clock, board);
        ride.setSettings(gpsdOn(freePort()));
        QVERIFY(ride.start());
        QTRY_VERIFY_WITH_TIMEOUT(ride.message().contains(QStringLiteral("に接続できません")), 10'000);
        QCOMPARE(ride.state(), AutoRide::State::Waiting);
        ride.stop();
        QCOMPARE(ride.state(), AutoRide::State::Stopped);
        QVERIFY(board.moves.isEmpty());
    }
};

RUVANO_TEST(tst_gpsd)
#include "tst_gpsd.moc"
