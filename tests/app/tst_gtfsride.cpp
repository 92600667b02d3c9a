// A route imported from the sample feed by `ruvano-data from-gtfs` rides by itself in
// the real program from its first stop to its last: on its timetable at 60x on a driven
// clock, and on a recorded ride (noise, a standstill, a stop driven through, one gone
// round, a lost fix) replayed through a real gpsd by gpsfake. Every stop's announcement
// is spoken once, in order, each stepping the board by one row.
#include "TestRegistry.h"
#include "ride/GpsFake.h"

#include "app/Startup.h"
#include "base/Clock.h"
#include "base/widgets/MessageBox.h"
#include "ride/AutoRide.h"
#include "ride/RideTool.h"
#include "route/frmCtl.h"
#include "routedata/TapeFile.h"
#include "sound/SpeechEngine.h"
#include "sound/Tape.h"

#include <QAbstractButton>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The feed's route 21000-0 (川57, 21 stops, a loop) as ruvano-data writes it: the
// fare file 57.hy3, its announcements and its stops' times and places.
constexpr char FeedRoute[] = "21000-0";
const QString RouteNumber = QStringLiteral("57");

QString importRoute(const QString& folder)
{
    QProcess tool;
    tool.start(QStringLiteral(RUVANO_DATA_TOOL),
               {QStringLiteral("from-gtfs"), QStringLiteral(RUVANO_TEST_DATA_DIR "/datatool/gtfs-sample"),
                QStringLiteral("--route"), QString::fromLatin1(FeedRoute), QStringLiteral("-o"), folder});
    if (!tool.waitForFinished(60'000) || tool.exitCode() != 0)
        return QString::fromUtf8(tool.readAllStandardError());
    for (const QString& file : {RouteNumber + ".hy3", RouteNumber + "tp.csv", RouteNumber + ".hy3.stops"})
        if (!QFileInfo::exists(QDir(folder).filePath(file)))
            return file + QStringLiteral(" was not written");
    return {};
}

// The program on the imported route, on the given clock (the program's own when none),
// noting for every step of the ride the row reached, the announcement position and the
// text the speech engine was asked for.
struct RideOnTheRoute {
    QTemporaryDir dir;
    std::unique_ptr<Startup> program;
    QList<int> rows;
    QList<int> positions;
    QStringList spoken;
    QStringList boxes;

    explicit RideOnTheRoute(Clock* clock)
    {
        MessageBox::setRecorder([this](const MessageBox::Shown& shown) {
            boxes << shown.text;
            return MessageBox::Answer::Ok;
        });
        program = std::make_unique<Startup>(dir.filePath(QStringLiteral("ruvano.in4")), CommandLine{},
                                            dir.filePath(QStringLiteral("ruvano.view.ini")),
                                            std::function<void(OptionSettings&)>{}, clock);
        program->settings().Text2 = {dir.path(), dir.path()};
        QObject::connect(&program->rideTool().ride(), &AutoRide::stepped, [this](int row) {
            rows << row;
            positions << program->tape().GetTapePosition();
            const SpeechEngine* engine = program->tape().Engine();
            spoken << (engine ? engine->speakingText() : QString());
        });
    }
    ~RideOnTheRoute()
    {
        program.reset();
        MessageBox::setRecorder({});
    }
    AutoRide& ride() { return program->rideTool().ride(); }

    // Route 57, section 1 through the keypad, as the driver sets it.
    void setRoute()
    {
        frmCtl& console = program->console();
        const auto press = [&console](const QString& name) { console.findChild<QAbstractButton*>(name)->click(); };
        press(QStringLiteral("CommandButton1(10)"));
        for (QChar digit : RouteNumber)
            press(QStringLiteral("CommandButton1(%1)").arg(digit.digitValue()));
        press(QStringLiteral("CommandButton1(11)"));
        press(QStringLiteral("CommandButton1(1)"));
        press(QStringLiteral("Command1(1)"));
    }

    // One step a stop, from the first to the last, each with its own announcement.
    void checkEveryStopOnceInOrder()
    {
        const std::vector<TapeEntry> entries = TapeFile::read(dir.filePath(RouteNumber + "tp.csv")).entries;
        const int stops = program->route().RowCount;
        QCOMPARE(stops, 21);
        QCOMPARE(int(entries.size()), stops - 1);
        QVERIFY2(program->tape().Engine(), "Open JTalk with its voice is needed: scripts/install-deps installs it");
        QList<int> everyRow;
        QStringList everyText;
        for (int row = 1; row < stops; ++row) {
            everyRow << row;
            everyText << entries[std::size_t(row - 1)].text;
        }
        QCOMPARE(rows, everyRow);
        QCOMPARE(positions, everyRow);
        QCOMPARE(spoken, everyText);
        QCOMPARE(int(program->route().CurrentRow), stops - 1);
        QCOMPARE(ride().state(), AutoRide::State::Finished);
        QCOMPARE(boxes, QStringList());
    }
};

} // namespace

class tst_gtfsride : public QObject {
    Q_OBJECT
private slots:
    void onTheTimetableAt60x()
    {
        Clock clock(Clock::Mode::Driven);
        clock.setAdvancesOnWait(true);
        RideOnTheRoute ride(&clock);
        const QString imported = importRoute(ride.dir.path());
        QVERIFY2(imported.isEmpty(), qPrintable(imported));
        ride.setRoute();
        QCOMPARE(int(ride.program->route().CurrentRow), 0);
        RideSettings settings;
        settings.speed = 60;
        ride.ride().setSettings(settings);
        QVERIFY2(ride.ride().start(), qPrintable(ride.ride().message()));
        // 6:27 to 7:02 of the timetable: 35 minutes in 35 s.
        for (int frame = 0; frame < 600 && ride.ride().isRunning(); ++frame)
            clock.advance(100);
        ride.checkEveryStopOnceInOrder();
        QCOMPARE(ride.ride().message(), QStringLiteral("終点に着きました。"));
    }

    void onATrackThroughGpsd()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gpsfake")).isEmpty())
            QFAIL("gpsfake (Debian's gpsd-clients) is needed: scripts/install-deps installs it");
        RideOnTheRoute ride(nullptr);
        const QString imported = importRoute(ride.dir.path());
        QVERIFY2(imported.isEmpty(), qPrintable(imported));
        // The committed tool makes the ride from the route's own stops: standing at each
        // with the receiver's noise, through stop 5, round stop 9, no fix before stop 13.
        const QString log = ride.dir.filePath(QStringLiteral("ride.nmea"));
        QCOMPARE(QProcess::execute(QStringLiteral("python3"),
                                   {QStringLiteral(RUVANO_SOURCE_DIR "/tools/make_ride_track.py"),
                                    ride.dir.filePath(RouteNumber + ".hy3.stops"), log, QStringLiteral("--stand"),
                                    QStringLiteral("5"), QStringLiteral("--speed"), QStringLiteral("30"),
                                    QStringLiteral("--passes"), QStringLiteral("5"), QStringLiteral("--miss"),
                                    QStringLiteral("9"), QStringLiteral("--lost"), QStringLiteral("8"),
                                    QStringLiteral("--lost-before"), QStringLiteral("13")}),
                 0);
        ride.setRoute();
        QCOMPARE(int(ride.program->route().CurrentRow), 0);
        GpsFake fake;
        QVERIFY(fake.start(log));
        RideSettings settings;
        settings.source = RideSettings::Source::Gpsd;
        settings.gpsdHost = QStringLiteral("localhost");
        settings.gpsdPort = fake.port;
        ride.ride().setSettings(settings);
        QStringList waits;
        QObject::connect(&ride.ride(), &AutoRide::changed, [&] {
            if (ride.ride().state() == AutoRide::State::Waiting && !waits.contains(ride.ride().message()))
                waits << ride.ride().message();
        });
        QVERIFY2(ride.ride().start(), qPrintable(ride.ride().message()));
        QTRY_VERIFY_WITH_TIMEOUT(ride.ride().state() == AutoRide::State::Finished, 120'000);
        ride.checkEveryStopOnceInOrder();
        QVERIFY2(waits.contains(QStringLiteral("GPSの測位が途切れました。 位置が戻るまで一時停止しています。")),
                 qPrintable(waits.join('\n')));
    }
};

RUVANO_TEST(tst_gtfsride)
#include "tst_gtfsride.moc"
