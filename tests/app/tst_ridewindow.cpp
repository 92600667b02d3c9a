// The 自動運行 window on the real program, on a driven clock: opened by its key on
// either window and from the board's menu, the timetable ride stepping at its times,
// start, stop and speed by its buttons and by `--send auto` through the real socket,
// recorded tracks, its choices kept in the run file, and bad input said in the window.
#include "TestRegistry.h"

#include "app/RemoteChannel.h"
#include "app/RemoteClient.h"
#include "app/Startup.h"
#include "base/Clock.h"
#include "base/widgets/MessageBox.h"
#include "panel/Form1.h"
#include "ride/AutoRide.h"
#include "ride/RideTool.h"
#include "ride/RideWindow.h"
#include "ride/Timetable.h"
#include "route/frmCtl.h"
#include "routedata/StopsFile.h"
#include "app/BoardMenu.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

const QString Samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");
const QString RideData = QStringLiteral(RUVANO_TEST_DATA_DIR "/ride/");
// Seconds since midnight: 25200 is 7:00. With RowSeconds, row 3 leaves at 25560, which is 7:06.
constexpr int FirstDeparture = 7 * 3600;
constexpr int RowSeconds = 120;
// Rows from this one on get times and distances but no position, so a recorded track can lead the
// board no further than row 7.
constexpr int PlacedRows = 8;

// Route 12 of the samples in a folder of its own, run by the real program on a driven
// clock that a wait moves on at once. Its stops leave two minutes apart from 7:00, 300 m
// apart; the first eight lie where the recorded test rides go.
struct RideProgram {
    // Declared before the program, as is the clock, because the program uses both until it is
    // gone.
    QTemporaryDir dir;
    Clock clock{Clock::Mode::Driven};
    std::unique_ptr<Startup> program;
    QStringList boxes;

    RideProgram()
    {
        clock.setAdvancesOnWait(true);
        QFile::copy(Samples + QStringLiteral("/12.hy3"), dir.filePath(QStringLiteral("12.hy3")));
        // Set before the program is built, so that a message box during startup is recorded and
        // answered with Ok instead of waiting for a user.
        MessageBox::setRecorder([this](const MessageBox::Shown& shown) {
            boxes << shown.text;
            return MessageBox::Answer::Ok;
        });
        program = std::make_unique<Startup>(dir.filePath(QStringLiteral("ruvano.in4")), CommandLine{},
                                            dir.filePath(QStringLiteral("ruvano.view.ini")),
                                            std::function<void(OptionSettings&)>{}, &clock);
        // Both entries name the private folder, where the copied route file lies and where
        // writeStops puts the stops beside it.
        program->settings().Text2 = {dir.path(), dir.path()};
    }
    // The program is taken down by hand while boxes still exists. Left to member order, boxes
    // would go first, and a message during shutdown would be added to a destroyed list. The
    // recorder is cleared last because it holds this object's address.
    ~RideProgram()
    {
        program.reset();
        MessageBox::setRecorder({});
    }

    RideTool& tool() { return program->rideTool(); }
    AutoRide& ride() { return tool().ride(); }
    RideWindow& window() { return tool().window(); }
    // Finds a widget by type and object name together, so renaming one in the ride window needs
    // the same change in these tests.
    template <class T>
    T* control(const char* name) { return window().findChild<T*>(QString::fromLatin1(name)); }
    QString label(const char* name) { return control<QLabel>(name)->text(); }
    int row() const { return program->route().CurrentRow; }
    int rows() const { return program->route().RowCount; }

    // Route 12, section 1 through the keypad, as the driver sets it.
    void setRoute()
    {
        // Keys 1 and 2 spell the route and the later 1 the section; buttons (10) and (11) are
        // pressed before each of the two numbers, and Command1(1) ends the entry.
        frmCtl& console = program->console();
        const auto press = [&console](const QString& name) { console.findChild<QAbstractButton*>(name)->click(); };
        press(QStringLiteral("CommandButton1(10)"));
        press(QStringLiteral("CommandButton1(1)"));
        press(QStringLiteral("CommandButton1(2)"));
        press(QStringLiteral("CommandButton1(11)"));
        press(QStringLiteral("CommandButton1(1)"));
        press(QStringLiteral("Command1(1)"));
    }
    // The timed and placed stops of every row of the set route.
    void writeStops()
    {
        // One entry for each row, so setRoute has to come first: the row count is that of the
        // route set on the console.
        StopsFile::Stops stops(static_cast<std::size_t>(rows()));
        for (int i = 0; i < rows(); ++i) {
            StopsFile::Stop& stop = stops[std::size_t(i)];
            stop.departure = FirstDeparture + RowSeconds * i;
            stop.km = 0.3 * i;
            if (i < PlacedRows) {
                // A step of 0.0033 degrees of longitude at this latitude is about 298 m, in
                // keeping with the 0.3 km between rows above. Row 3, for example, lies at km 0.9
                // and longitude 139.7099.
                stop.latitude = 35.68;
                stop.longitude = 139.7 + 0.0033 * i;
            }
        }
        // Takes the path of the route file, not of the stops file, and gives nullopt on success.
        QCOMPARE(StopsFile::writeFor(dir.filePath(QStringLiteral("12.hy3")), stops), std::nullopt);
    }
    void choose(const char* source, int speed)
    {
        control<QRadioButton>(source)->click();
        // The entry is looked up by its data, the plain speed number, and not by its text. A speed
        // that is not offered gives index -1, which clears the selection.
        QComboBox* speeds = control<QComboBox>("speed");
        speeds->setCurrentIndex(speeds->findData(speed));
    }
    void chooseTrack(const QString& file)
    {
        control<QLineEdit>("trackFile")->setText(file);
        // setText does not emit editingFinished, so the signal is raised by hand, as leaving the
        // field would do.
        QMetaObject::invokeMethod(control<QLineEdit>("trackFile"), "editingFinished");
        choose("sourceFile", 60);
    }
    void click(const char* button) { control<QPushButton>(button)->click(); }
    // Moves the clock on in frames until the ride no longer runs, or for ms at most.
    void runFor(qint64 ms)
    {
        // ms counts time on the driven clock, not real time. Small frames let the loop notice the
        // end of the ride soon after it comes; at 60x one frame of 100 ms is 6 seconds of the
        // ride.
        for (qint64 t = 0; t < ms && ride().isRunning(); t += 100)
            clock.advance(100);
    }
};

// One exchange through the program's socket as `ruvano --send` makes it, the client
// blocking beside the program's thread.
RemoteClient::Result send(const QString& socket, const QString& command)
{
    // The client blocks until it is answered, and the answer comes from the event loop of the
    // calling thread. The client therefore runs on a thread of its own while this one keeps
    // handling events; a plain call here would wait for itself until the timeout.
    RemoteClient::Result result;
    std::atomic<bool> done = false;
    std::thread client([&] {
        result = RemoteClient::send(socket, command, 8000);
        done = true;
    });
    // The macro returns from the enclosing function on failure. Inside a lambda it leaves only the
    // lambda, so join() still runs; destroying a thread that was not joined would end the whole
    // test program. The 10 seconds here outlast the client's own limit of 8, so join() does not
    // wait long.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 10000); }();
    client.join();
    return result;
}

QAction* menuEntry(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QString timeOfRow(int row)
{
    // In the same form as the window's clock, so the texts can be compared directly: row 1 gives
    // the text for 7:02.
    return StopsFile::timeText(FirstDeparture + RowSeconds * row);
}

} // namespace

// Tests build a RideProgram of their own, work the window through its widgets or the socket, and
// move the driven clock by hand. The board's row and the ride's stepped and changed signals then
// tell what happened, so hours of riding pass without real waiting.
class tst_ridewindow : public QObject {
    Q_OBJECT
private slots:
    void opens_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("F5 on the board") << "board key";
        QTest::newRow("F5 on the console") << "console key";
        QTest::newRow("board menu") << "menu";
    }
    void opens()
    {
        QFETCH(QString, how);
        RideProgram p;
        QVERIFY(!p.window().isVisible());
        QWidget* window = how == "console key" ? static_cast<QWidget*>(&p.program->console()) : &p.program->board();
        if (how == "menu") {
            QAction* entry = menuEntry(p.program->boardMenu().menu(), QStringLiteral("自動運行..."));
            QVERIFY(entry);
            // The menu entry shows the same key that the other two rows press.
            QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F5));
            entry->trigger();
        } else {
            // A key shortcut works only in the active window, so the key waits until activation is
            // confirmed.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_F5);
        }
        QTRY_VERIFY(p.window().isVisible());
        QCOMPARE(p.window().windowTitle(), QStringLiteral("自動運行"));
        // Drawn as a window of its own: more than one colour on it.
        const QImage picture = p.window().grab().toImage();
        QVERIFY(!picture.isNull());
        QVERIFY(picture.pixel(0, 0) != picture.pixel(picture.width() / 2, picture.height() / 2)
                || picture.pixel(0, 0) != picture.pixel(5, picture.height() - 5));
        QCOMPARE(p.label("rideState"), QStringLiteral("停止中"));
    }

    // At 60x every step comes at its row's departure, the window's clock showing it.
    void timetableStepsAtItsTimes()
    {
        RideProgram p;
        p.setRoute();
        QVERIFY(p.rows() > 2);
        p.writeStops();
        p.tool().showWindow();
        p.choose("sourceTimetable", 60);
        QStringList clocks;
        QList<qint64> times;
        QList<int> rows;
        bool stepped = false;
        // Rows and clock times are noted at the step itself. The window's text is read later, on
        // changed, because the window may not have caught up yet.
        connect(&p.ride(), &AutoRide::stepped, [&](int row) {
            rows << row;
            times << p.clock.now();
            stepped = true;
        });
        // The window has shown the step by the time the ride says it changed.
        connect(&p.ride(), &AutoRide::changed, [&] {
            // changed also comes without a step. Reading and clearing the flag in one go adds one
            // clock text for each step and none for other changes.
            if (std::exchange(stepped, false))
                clocks << p.label("rideClock");
        });
        const qint64 started = p.clock.now();
        p.click("startRide");
        QCOMPARE(p.label("rideState"), QStringLiteral("運行中"));
        QVERIFY(!p.control<QPushButton>("startRide")->isEnabled());
        // The last eight characters hold the distance to row 1, which is 0.3 km in the stops file.
        QCOMPARE(p.label("nextStop").right(8), QStringLiteral(" あと300 m"));
        const QImage before = p.control<QLabel>("nextStop")->grab().toImage();
        p.runFor(3600 * 1000);

        QList<int> expectedRows;
        QStringList expectedClocks;
        for (int row = 1; row < p.rows(); ++row) {
            // The board moves to a row when the row before it departs: row 1 comes at 7:00, row 2
            // at 7:02.
            expectedRows << row;
            expectedClocks << timeOfRow(row - 1);
            // A ten-second stand before the first departure, then two minutes a row.
            const qint64 due = started + qint64((Timetable::StandSeconds + RowSeconds * (row - 1)) * 1000 / 60);
            // For row 3 the step is due (10 + 240) * 1000 / 60 = 4166 ms after the start. One
            // millisecond is allowed for rounding, far less than a frame of runFor, so steps have
            // to come at their own time within a frame. A missing step reads as 0 from value() and
            // fails here instead of going out of range.
            QVERIFY2(std::abs(times.value(row - 1) - due) <= 1, qPrintable(QString::number(times.value(row - 1) - due)));
        }
        QCOMPARE(rows, expectedRows);
        QCOMPARE(clocks, expectedClocks);
        QCOMPARE(p.row(), p.rows() - 1);
        QCOMPARE(p.label("rideState"), QStringLiteral("終了"));
        QCOMPARE(p.label("rideMessage"), QStringLiteral("終点に着きました。"));
        // Compares the drawn label and not just its text, so a label that was never redrawn fails.
        QVERIFY(before != p.control<QLabel>("nextStop")->grab().toImage());
        QVERIFY(p.control<QPushButton>("startRide")->isEnabled());
        QCOMPARE(p.boxes, QStringList());
    }

    void startStopSpeed_data()
    {
        QTest::addColumn<bool>("remote");
        QTest::newRow("by the window's buttons") << false;
        QTest::newRow("by --send auto") << true;
    }
    // Stopped, the ride keeps its clock and steps no more; started again at another
    // speed it goes on from there at that speed.
    void startStopSpeed()
    {
        QFETCH(bool, remote);
        QTemporaryDir runtime;
        RideProgram p;
        // Declared after p and so closed first, while the console and board it refers to still
        // exist.
        RemoteChannel channel(p.program->console(), p.program->board());
        // The auto commands act on the ride tool given here, so it is set before the socket opens.
        channel.console().setRide(&p.tool());
        const QString socket = runtime.filePath(QStringLiteral("ride.socket"));
        QVERIFY(channel.open(socket));
        p.setRoute();
        p.writeStops();
        p.tool().showWindow();
        p.choose("sourceTimetable", 60);
        // Lets one test body serve both rows: the same action goes through the socket or through
        // the button.
        const auto act = [&](const char* button, const QString& command) {
            if (remote) {
                const RemoteClient::Result r = send(socket, command);
                QVERIFY2(r.status == RemoteClient::Status::Done, qPrintable(r.text));
            } else {
                p.click(button);
            }
        };
        act("startRide", QStringLiteral("auto start"));
        // One second at 60x is a minute of the ride: the ten-second stand and some 50 seconds
        // after 7:00. Row 1 has come by then, and row 2 is not due before 7:02.
        p.clock.advance(1000);
        QCOMPARE(p.row(), 1);
        act("stopRide", QStringLiteral("auto stop"));
        QCOMPARE(p.label("rideState"), QStringLiteral("停止中"));
        const double stoppedAt = *p.ride().timetableSeconds();
        const QString shownAt = p.label("rideClock");
        // Ten minutes would be ten hours of the ride at 60x, so a ride that still ran would show
        // in the row and in the clock.
        p.clock.advance(600'000);
        QCOMPARE(p.row(), 1);
        QCOMPARE(p.label("rideClock"), shownAt);

        if (remote) {
            QCOMPARE(int(send(socket, QStringLiteral("auto speed 10")).status), int(RemoteClient::Status::Done));
            // A speed set through the socket also shows in the window's own choice.
            QCOMPARE(p.control<QComboBox>("speed")->currentData().toInt(), 10);
        } else {
            p.choose("sourceTimetable", 10);
        }
        const qint64 restarted = p.clock.now();
        act("startRide", QStringLiteral("auto start"));
        // Row 2 comes at 7:02, the departure of row 1. Stopped at 7:00:50, for example, the ride
        // has 70 seconds left, which take 7000 ms at 10x.
        const double toNext = FirstDeparture + RowSeconds - stoppedAt;
        // Stops 5 ms short of the step; the 10 ms below then go 5 ms past it. At the old speed the
        // step would have come long before.
        p.clock.advance(qint64(toNext * 1000 / 10) - 5);
        QCOMPARE(p.row(), 1);
        p.clock.advance(10);
        QCOMPARE(p.row(), 2);
        QVERIFY(p.clock.now() - restarted >= qint64(toNext * 100));
        QCOMPARE(p.label("rideClock"), timeOfRow(1));

        const RemoteClient::Result status = send(socket, QStringLiteral("auto status"));
        QCOMPARE(int(status.status), int(RemoteClient::Status::Done));
        const QJsonObject json = QJsonDocument::fromJson(status.text.toUtf8()).object();
        QCOMPARE(json.value("state").toString(), QStringLiteral("running"));
        QCOMPARE(json.value("source").toString(), QStringLiteral("timetable"));
        QCOMPARE(json.value("speed").toInt(), 10);
        // Counted from 1 here: the board stands on row 2 counted from 0, so the row ahead is 3 and
        // is reported as 4.
        QCOMPARE(json.value("nextRow").toInt(), 4);
        QCOMPARE(json.value("clock").toString(), timeOfRow(1));
        QCOMPARE(json.value("distance").toDouble(), 300.0);
    }

    void remoteRefusals_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("said");
        // remoteRefusals never sets a route, which is what makes this start fail; the other rows
        // are refused for their wording.
        QTest::newRow("start before a route") << "auto start" << "系統設定をしてから開始して下さい。";
        QTest::newRow("a speed not offered") << "auto speed 5" << "auto speed の後には 1、2、4、10、30、60";
        QTest::newRow("no such word") << "auto go" << "auto の後には start、stop、speed N、status";
        QTest::newRow("nothing after auto") << "auto" << "auto の後には start、stop、speed N、status";
    }
    void remoteRefusals()
    {
        QFETCH(QString, command);
        QFETCH(QString, said);
        QTemporaryDir runtime;
        RideProgram p;
        RemoteChannel channel(p.program->console(), p.program->board());
        channel.console().setRide(&p.tool());
        const QString socket = runtime.filePath(QStringLiteral("ride.socket"));
        QVERIFY(channel.open(socket));
        const RemoteClient::Result r = send(socket, command);
        QCOMPARE(int(r.status), int(RemoteClient::Status::Refused));
        // Only the beginning is compared, so the reply may go on after the expected words.
        QVERIFY2(r.text.startsWith(said), qPrintable(r.text));
        QCOMPARE(p.ride().state(), AutoRide::State::Stopped);
    }

    void recordedTrack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("GPX") << "ride.gpx";
        QTest::newRow("NMEA") << "ride.nmea";
    }
    // The recorded ride steps the board once per stop, in order, through the console.
    void recordedTrack()
    {
        QFETCH(QString, file);
        RideProgram p;
        p.setRoute();
        p.writeStops();
        p.tool().showWindow();
        p.chooseTrack(RideData + file);
        QList<int> rows;
        connect(&p.ride(), &AutoRide::stepped, [&rows](int row) { rows << row; });
        QStringList waits;
        connect(&p.ride(), &AutoRide::changed, [&] {
            // changed can come many times during one pause, so a message already noted is not
            // added again.
            if (p.label("rideState") == QStringLiteral("一時停止中(位置待ち)") && !waits.contains(p.label("rideMessage")))
                waits << p.label("rideMessage");
        });
        p.click("startRide");
        QCOMPARE(p.label("rideState"), QStringLiteral("運行中"));
        // The distance follows the positions on the window's next refresh.
        p.clock.advance(250);
        QVERIFY2(p.label("nextStop").contains(QStringLiteral("(2行目) あと")), qPrintable(p.label("nextStop")));
        p.runFor(3600 * 1000);
        // Row 0 is where the ride starts, so the eight placed rows give seven steps.
        QCOMPARE(rows, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        // The recording has a gap in its positions. The ride has to pause there with this message
        // and then go on to the end by itself.
        QCOMPARE(waits, QStringList{QStringLiteral("記録ファイルの測位が途切れています。 位置が戻るまで一時停止しています。")});
        QCOMPARE(p.label("rideState"), QStringLiteral("終了"));
        QCOMPARE(p.boxes, QStringList());
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("track");
        QTest::addColumn<QString>("said");
        // Whether the ride is running right after the start button. A track with some usable
        // points still starts and only reports its trouble; one without any does not.
        QTest::addColumn<bool>("runs");
        const QByteArray gpx = [] {
            QFile f(RideData + QStringLiteral("ride.gpx"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QByteArray point = "<trkpt lat=\"35.68\" lon=\"139.7\"><time>2026-04-01T07:00:%1Z</time></trkpt>";
        // Builds a small GPX track with one point for each given second, so "10" becomes
        // 07:00:10Z. The template is copied for each point because replace() changes it in place,
        // and the latitude is exchanged by matching its text.
        const auto points = [&point](std::initializer_list<const char*> seconds, const char* lat = "35.68") {
            QByteArray body = "<gpx version=\"1.1\"><trk><trkseg>";
            for (const char* s : seconds)
                body += QByteArray(point).replace("%1", s).replace("35.68", lat);
            return body + "</trkseg></trk></gpx>";
        };
        // badInput saves the bytes under the name track, hence that name in the message.
        QTest::newRow("broken") << QByteArray("<gpx><trk><trkseg><trkpt lat=\"1\" lon=<<<")
                                << "記録ファイル track は使えません: 時刻のある位置が一つもありません。1行目: GPXとして読めません" << false;
        // Cutting at a third leaves broken XML, but the points before the cut can still be ridden.
        QTest::newRow("truncated") << gpx.left(gpx.size() / 3) << "GPXとして読めません" << true;
        QTest::newRow("time-less") << QByteArray("<gpx><trk><trkseg><trkpt lat=\"35.68\" lon=\"139.7\"/></trkseg></trk></gpx>")
                                   << "時刻のある位置が一つもありません。" << false;
        // Empty bytes are a mark for badInput, which then makes an oversized file instead of
        // writing these.
        QTest::newRow("huge") << QByteArray() << "大きすぎます(64 MiB まで)。" << false;
        QTest::newRow("times going backwards") << points({"00", "10", "05", "20"}) << "時刻が前の点より前に戻っています。"
                                               << true;
        // A latitude of 95.5 lies beyond the pole, so no point is left to ride.
        QTest::newRow("coordinates out of range")
            << points({"00", "10"}, "95.5") << "時刻のある位置が一つもありません。1行目: 位置(lat, lon)が読めないか範囲外です。" << false;
        QTest::newRow("not a track") << QByteArray("hello\n") << "GPXでもNMEAでもありません。" << false;
        // Also a mark and not file content: badInput chooses the gpsd source for it.
        QTest::newRow("gpsd absent") << QByteArray("gpsd") << "に接続できません" << true;
    }
    // Bad input is said in the window; the board never bursts forward.
    void badInput()
    {
        QFETCH(QByteArray, track);
        QFETCH(QString, said);
        QFETCH(bool, runs);
        RideProgram p;
        p.setRoute();
        p.writeStops();
        p.tool().showWindow();
        if (track == "gpsd") {
            // A port that nobody listens on: taken, then let go.
            QTcpServer free;
            QVERIFY(free.listen(QHostAddress::LocalHost));
            // Read before close(), since a closed server reports port 0.
            const int port = free.serverPort();
            free.close();
            p.control<QRadioButton>("sourceGpsd")->click();
            p.control<QLineEdit>("gpsdHost")->setText(QStringLiteral("127.0.0.1"));
            p.control<QSpinBox>("gpsdPort")->setValue(port);
        } else {
            QFile f(p.dir.filePath(QStringLiteral("track")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte more than 64 MiB, the first size over the limit. resize() sets the length
            // without the test having to hold that much data.
            if (track.isEmpty())
                QVERIFY(f.resize(qint64(64) * 1024 * 1024 + 1));
            else
                QCOMPARE(f.write(track), track.size());
            f.close();
            p.chooseTrack(f.fileName());
        }
        QList<int> rows;
        connect(&p.ride(), &AutoRide::stepped, [&rows](int row) { rows << row; });
        p.click("startRide");
        QCOMPARE(p.ride().isRunning(), runs);
        // The connection is made over a real socket, so its failure arrives in real time through
        // the event loop; moving the driven clock would not bring it.
        if (track == "gpsd")
            QTRY_VERIFY_WITH_TIMEOUT(p.label("rideMessage").contains(said), 10000);
        QVERIFY2(p.label("rideMessage").contains(said), qPrintable(p.label("rideMessage")));
        p.runFor(600'000);
        // Whatever the track still holds, one stop a step.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i], i + 1);
        // The rows count up from 1 without a gap, so the board stands on the number of steps
        // taken, or on row 0 if there were none.
        QCOMPARE(p.row(), int(rows.size()));
        QCOMPARE(p.boxes, QStringList());
        // Some of these rides may still be waiting for a position, so the ride is stopped before
        // the program is taken down.
        p.click("stopRide");
    }

    // The window's choices go to the run file beside the settings file and come back at
    // the next start; the settings file holds none of them.
    void choicesKeptInTheRunFile()
    {
        // Carries the run file from one program to the next: the first one's folder is deleted at
        // the end of the inner block.
        QTemporaryDir keep;
        {
            RideProgram p;
            p.tool().showWindow();
            p.control<QRadioButton>("sourceGpsd")->click();
            QLineEdit* host = p.control<QLineEdit>("gpsdHost");
            host->setText(QStringLiteral("gps.local"));
            QMetaObject::invokeMethod(host, "editingFinished");
            p.control<QSpinBox>("gpsdPort")->setValue(2950);
            QComboBox* speeds = p.control<QComboBox>("speed");
            speeds->setCurrentIndex(speeds->findData(30));
            const QString run = p.dir.filePath(QStringLiteral("ruvano.run.ini"));
            // Read while the program is still running, so the choices have to reach the file when
            // they are made and not only at exit.
            QSettings file(run, QSettings::IniFormat);
            QCOMPARE(file.value("ride/source").toString(), QStringLiteral("gpsd"));
            QCOMPARE(file.value("gpsd/host").toString(), QStringLiteral("gps.local"));
            QCOMPARE(file.value("gpsd/port").toInt(), 2950);
            QCOMPARE(file.value("ride/speed").toInt(), 30);
            QVERIFY(QFile::copy(run, keep.filePath(QStringLiteral("ruvano.run.ini"))));
            QFile settings(p.dir.filePath(QStringLiteral("ruvano.in4")));
            // The settings file need not exist at this point; if it does, it must not hold the
            // host name.
            if (settings.open(QIODevice::ReadOnly))
                QVERIFY(!settings.readAll().contains("gps.local"));
        }
        RideProgram again;
        QVERIFY(QFile::copy(keep.filePath(QStringLiteral("ruvano.run.ini")), again.dir.filePath(QStringLiteral("ruvano.run.ini"))));
        // The fixture has already started a program without the run file, so it is replaced now
        // that the file is in place. Resetting first matters: a plain assignment would build the
        // new program while the old one still ran in the same folder.
        again.program.reset();
        again.program = std::make_unique<Startup>(again.dir.filePath(QStringLiteral("ruvano.in4")), CommandLine{},
                                                  again.dir.filePath(QStringLiteral("ruvano.view.ini")),
                                                  std::function<void(OptionSettings&)>{}, &again.clock);
        // The window has not been shown here, so the choices have to be restored at startup and
        // not on first showing.
        QVERIFY(again.control<QRadioButton>("sourceGpsd")->isChecked());
        QCOMPARE(again.control<QLineEdit>("gpsdHost")->text(), QStringLiteral("gps.local"));
        QCOMPARE(again.control<QSpinBox>("gpsdPort")->value(), 2950);
        QCOMPARE(again.control<QComboBox>("speed")->currentData().toInt(), 30);
        // Speeds are for the timetable and files: with gpsd the choice rests.
        QVERIFY(!again.control<QComboBox>("speed")->isEnabled());
    }
};

RUVANO_TEST(tst_ridewindow)
#include "tst_ridewindow.moc"
