// The board's view: its context menu and keys on the running program, the view file
// beside the settings file, and the command line.
#include "TestRegistry.h"

#include "GreyLevels.h"

#include "app/BoardMenu.h"
#include "app/BoardView.h"
#include "app/CommandLine.h"
#include "app/LedLook.h"
#include "app/Startup.h"
#include "app/ViewSettings.h"
#include "app/ZoomFit.h"
#include "base/widgets/MessageBox.h"
#include "options/ColorButton.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "route/frmCtl.h"
#include "stopname/ChimeiCtl_A.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Searches depth first and compares the whole text: an entry is tested before the submenu it
// opens, and the first match wins. Returns nullptr when no entry at any depth has the text.
QAction* findAction(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inner = findAction(*action->menu(), text))
                return inner;
    }
    return nullptr;
}

// Replaces the whole file with one [Board] section; body may hold several lines parted by \n. The
// file is closed on return, so a load that follows sees all of it.
void writeView(const QString& path, const QString& body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("[Board]\n%1\n").arg(body).toUtf8());
}

} // namespace

class tst_boardview : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so every one starts without
    // a view file and thus with the default view, unless it writes its own. The recorder answers
    // Ok to the message boxes it is given.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(viewPath());
        MessageBox::setRecorder([](const MessageBox::Shown&) { return MessageBox::Answer::Ok; });
    }
    // The recorder is set through a static call and would outlast this class, while the same
    // process goes on to run other test classes.
    void cleanup() { MessageBox::setRecorder({}); }

    // The values set differ from the defaults, so a setting lost on the way to the file or back
    // would make the comparison fail.
    void viewFileRoundTrip()
    {
        ViewSettings view;
        view.zoom = 3;
        view.fullScreen = true;
        view.alwaysOnTop = true;
        view.brightLitPanel = true;
        view.resumeLastRide = true;
        QVERIFY(view.save(viewPath()));
        QCOMPARE(ViewSettings::load(viewPath()), view);
        // A file that does not exist loads as the defaults, with no error to handle.
        QCOMPARE(ViewSettings::load(m_dir.filePath(QStringLiteral("missing.ini"))), ViewSettings());
        QVERIFY(ViewSettings::defaultFilePath().endsWith(QStringLiteral(".view.ini")));
    }

    // The expected values in the rows with a bad entry are the defaults, zoom 1 and no full
    // screen: a bad value is dropped, not moved to the nearest good one. Zoom=5 gives 1, not 4,
    // and Zoom=2.5 gives 1, not 2.
    void viewFileBadValues_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("good") << "Zoom=4\nFullScreen=true" << 4 << true;
        QTest::newRow("zoom 0") << "Zoom=0" << 1 << false;
        QTest::newRow("zoom 5") << "Zoom=5" << 1 << false;
        QTest::newRow("zoom -2") << "Zoom=-2" << 1 << false;
        QTest::newRow("zoom 2.5") << "Zoom=2.5" << 1 << false;
        QTest::newRow("zoom nan") << "Zoom=nan" << 1 << false;
        QTest::newRow("zoom inf") << "Zoom=inf" << 1 << false;
        QTest::newRow("zoom text") << "Zoom=big" << 1 << false;
        QTest::newRow("zoom huge") << "Zoom=1e300" << 1 << false;
        // A bad value costs only its own setting: the zoom of 2 beside it is still taken.
        QTest::newRow("switch not a switch") << "Zoom=2\nFullScreen=yes please" << 2 << false;
        // writeView still puts the [Board] header before this body, so what is tested is an
        // unreadable line within the section.
        QTest::newRow("not INI at all") << QString::fromLatin1("\x01\x02\xff garbage") << 1 << false;
    }
    void viewFileBadValues()
    {
        QFETCH(QString, body);
        QFETCH(int, zoom);
        QFETCH(bool, fullScreen);
        writeView(viewPath(), body);
        const ViewSettings view = ViewSettings::load(viewPath());
        QCOMPARE(view.zoom, zoom);
        QCOMPARE(view.fullScreen, fullScreen);
    }

    // Three outcomes are told apart: a run (exit code 0), a refusal (no run, exit code 2) and help
    // (no run, but exit code 0). A refused zoom is expected to leave the option unset, hence the 0
    // in those rows.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("run");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("zoom");       // 0: not given
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("nothing") << QStringList{} << true << 0 << 0 << false;
        QTest::newRow("--zoom 3") << QStringList{"--zoom", "3"} << true << 0 << 3 << false;
        QTest::newRow("--zoom=2 --fullscreen") << QStringList{"--zoom=2", "--fullscreen"} << true << 0 << 2 << true;
        QTest::newRow("--zoom 0") << QStringList{"--zoom", "0"} << false << 2 << 0 << false;
        QTest::newRow("--zoom 5") << QStringList{"--zoom", "5"} << false << 2 << 0 << false;
        QTest::newRow("--zoom two") << QStringList{"--zoom", "two"} << false << 2 << 0 << false;
        QTest::newRow("--zoom without N") << QStringList{"--zoom"} << false << 2 << 0 << false;
        QTest::newRow("unknown option") << QStringList{"--shrink"} << false << 2 << 0 << false;
        QTest::newRow("stray argument") << QStringList{"route.hy3"} << false << 2 << 0 << false;
        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << 0 << false;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, run);
        QFETCH(int, exitCode);
        QFETCH(int, zoom);
        QFETCH(bool, fullScreen);
        // The parser takes the list as the program receives it, with the program's name first;
        // without this the first option would stand in the name's place.
        arguments.prepend(QStringLiteral("ruvano"));
        const CommandLine::Result result = CommandLine::parse(arguments);
        QCOMPARE(result.run, run);
        QCOMPARE(result.exitCode, exitCode);
        // 0 can stand for an option not given because the parser refuses --zoom 0, so it can never
        // be a zoom that was asked for.
        QCOMPARE(result.options.zoom.value_or(0), zoom);
        QCOMPARE(result.options.fullScreen, fullScreen);
        // There is a message exactly when the program does not run: an error or the help text.
        QCOMPARE(result.message.isEmpty(), run);
        if (arguments.contains(QStringLiteral("--help"))) {
            for (const char* option : {"--zoom <N>", "--fullscreen", "--help", "--render <OUT>"})
                QVERIFY2(result.message.contains(QLatin1String(option)), option);
        }
    }

    // The test starts at zoom 3, which is none of these rows, so each entry has to change the
    // size, the one for zoom 1 included.
    void zoomFromTheMenuIsKept_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("zoom");
        QTest::newRow("2倍") << "2倍" << 2;
        QTest::newRow("4倍") << "4倍" << 4;
        QTest::newRow("1倍") << "1倍" << 1;
    }
    void zoomFromTheMenuIsKept()
    {
        QFETCH(QString, entry);
        QFETCH(int, zoom);
        writeView(viewPath(), QStringLiteral("Zoom=3"));
        {
            // The block ends this program before the file is read and a second one started, so the
            // zoom can reach the second only through the view file.
            Startup program(settingsPath(), {}, viewPath());
            // 596 x 244 times 3: the zoom in the file was in force before the menu was touched.
            QCOMPARE(program.board().size(), QSize(1788, 732));
            QAction* action = findAction(program.boardMenu().menu(), entry);
            QVERIFY(action);
            action->trigger();
            QCOMPARE(program.board().size(), QSize(596, 244) * zoom);
            QVERIFY(action->isChecked());
        }
        QCOMPARE(ViewSettings::load(viewPath()).zoom, zoom);
        Startup again(settingsPath(), {}, viewPath());
        QCOMPARE(again.board().size(), QSize(596, 244) * zoom);
    }

    // The file asks for zoom 2 and the command line for 3. The board must show 3, yet a save
    // caused by another setting must still write 2, or one run with --zoom would change the
    // following ones.
    void commandLineLastsForTheRunOnly()
    {
        writeView(viewPath(), QStringLiteral("Zoom=2\nAlwaysOnTop=true"));
        CommandLine commandLine;
        commandLine.zoom = 3;
        {
            Startup program(settingsPath(), commandLine, viewPath());
            QCOMPARE(program.board().size(), QSize(1788, 732));
            QVERIFY(program.board().windowFlags() & Qt::WindowStaysOnTopHint);
            // The entry is a toggle and the file had it on, so triggering it switches it off and
            // makes the program save its view while the command line's zoom is in force.
            findAction(program.boardMenu().menu(), QStringLiteral("常に手前に表示"))->trigger();
            QVERIFY(!(program.board().windowFlags() & Qt::WindowStaysOnTopHint));
            // Qt hides a window whose flags are changed with setWindowFlags, so a board that is
            // not shown again after the change would vanish.
            QVERIFY(program.board().isVisible());
        }
        const ViewSettings kept = ViewSettings::load(viewPath());
        QCOMPARE(kept.zoom, 2);
        QCOMPARE(kept.alwaysOnTop, false);
    }

    void fullScreenFromTheMenuAndKeys()
    {
        Startup program(settingsPath(), {}, viewPath());
        Form1& board = program.board();
        board.activateWindow();
        // Qt matches window shortcuts only in the active window, and activation comes from the
        // window system some time after the request, so it is waited for before the first key.
        QVERIFY(QTest::qWaitForWindowActive(&board));
        QTest::keyClick(&board, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(board.size(), QSize(1192, 488));
        QTest::keyClick(&board, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(board.size(), QSize(596, 244));
        // Already at zoom 1, the smallest, a further step down must change nothing.
        QTest::keyClick(&board, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(board.zoom(), 1);

        QAction* full = findAction(program.boardMenu().menu(), QStringLiteral("全画面表示"));
        full->trigger();
        // The window system applies a full-screen change in its own time, so the geometry is
        // polled here and after the keys below.
        QTRY_COMPARE(board.geometry(), board.screen()->geometry());
        QVERIFY(full->isChecked());
        QVERIFY(ViewSettings::load(viewPath()).fullScreen);
        // Escape leaves full screen and must also clear the menu's check mark, since key and menu
        // entry share one state. F11 then goes both ways.
        QTest::keyClick(&board, Qt::Key_Escape);
        QTRY_COMPARE(board.size(), QSize(596, 244));
        QVERIFY(!full->isChecked());
        QTest::keyClick(&board, Qt::Key_F11);
        QTRY_COMPARE(board.geometry(), board.screen()->geometry());
        QTest::keyClick(&board, Qt::Key_F11);
        QTRY_COMPARE(board.size(), QSize(596, 244));
        QVERIFY(!ViewSettings::load(viewPath()).fullScreen);
    }

    void ledLookGoesThroughTheOptions()
    {
        Startup program(settingsPath(), {}, viewPath());
        // With the pages built the dialog's colour buttons already exist, so the checks below show
        // that they are updated after the fact and not just filled when first made.
        program.options().buildPages(); // as after a first opening
        findAction(program.boardMenu().menu(), QStringLiteral("LED風の配色にする"))->trigger();
        const OptionSettings& s = program.settings();
        QCOMPARE(s.Command8[0], RGB(0, 0, 0));
        QCOMPARE(s.Command9[0], RGB(0, 0, 0));
        QCOMPARE(s.Command9[1], s.Command8[2]);
        QCOMPARE(s.Command5[0], RGB(255, 255, 255));
        // The dialog shows them, the board wears them.
        QCOMPARE(program.options().Command8[0]->colour(), RGB(0, 0, 0));
        QCOMPARE(program.options().Command5[1]->colour(), RGB(255, 255, 255));
        Form1& board = program.board();
        QCOMPARE(board.Degit(7)->BackColor(), RGB(0, 0, 0));
        // 8888 lights every bar of each digit, so the pixel sampled below has the lit colour
        // whichever digit it falls in, while the corner keeps the background.
        board.Degit(7)->setValue(Variant(8888));
        const QImage cell = board.Degit(7)->grab().toImage();
        QCOMPARE(cell.pixelColor(0, 0), QColor(0, 0, 0));
        // QColor built from a QRgb ignores the alpha byte, so only red, green and blue are
        // compared.
        QCOMPARE(QColor(PanelMiddleBar(cell)), toQColor(s.Command8[2]));
        QCOMPARE(board.ChimeiCtl()->BackColor(), RGB(0, 0, 0));
        QCOMPARE(board.lblSeiriNum(3)->palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    // Option4 chooses the light state: 0 is off, 1 and 2 are the two lit states. With the setting
    // off the board keeps its plain picture; with it on each state has a picture of its own, and
    // state 0 shows the unlit one instead of the plain one.
    void lightPanelOnlyWithTheViewSetting()
    {
        Startup program(settingsPath(), {}, viewPath());
        Form1& board = program.board();
        frmCtl& console = program.console();
        const QImage plain(Form1::builtInPanelPath());
        const QImage unlit(Form1::builtInLitPanelPath(0));
        const QImage on1(Form1::builtInLitPanelPath(1));
        const QImage on2(Form1::builtInLitPanelPath(2));
        console.Option4[1]->click();
        QCOMPARE(board.picture(), plain);
        QAction* bright = findAction(program.boardMenu().menu(), QStringLiteral("点灯時は盤面を明るくする"));
        // State 1 is already chosen, so the picture has to change on the toggle itself, without
        // another click on the console.
        bright->trigger();
        QCOMPARE(board.picture(), on1);
        console.Option4[2]->click();
        QCOMPARE(board.picture(), on2);
        console.Option4[0]->click();
        QCOMPARE(board.picture(), unlit);
        QVERIFY(ViewSettings::load(viewPath()).brightLitPanel);
        // Switched off while a lit state is chosen: the plain picture must come back at once and
        // not wait for the next change of state.
        console.Option4[1]->click();
        bright->trigger();
        QCOMPARE(board.picture(), plain);
        QVERIFY(!ViewSettings::load(viewPath()).brightLitPanel);
    }

    // With the lit board picture on, the board as it shows is brighter at ON1 than at OFF
    // and brighter still at ON2, its plate and its printed 運 alike, on the light plate
    // and on the LED look's dark one.
    void litStatesDifferOnTheBoard_data()
    {
        QTest::addColumn<bool>("ledLook");
        QTest::newRow("light plate") << false;
        QTest::newRow("dark plate") << true;
    }
    void litStatesDifferOnTheBoard()
    {
        QFETCH(bool, ledLook);
        Startup program(settingsPath(), {}, viewPath());
        Form1& board = program.board();
        // The lit pictures are switched on in both rows and the LED look is added on top, so the
        // dark row also shows that the two settings work together.
        findAction(program.boardMenu().menu(), QStringLiteral("点灯時は盤面を明るくする"))->trigger();
        if (ledLook)
            findAction(program.boardMenu().menu(), QStringLiteral("LED風の配色にする"))->trigger();
        // Both places are in board pixels at zoom 1, which holds because init() removed the view
        // file. The rectangle spans x 77 to 119 and y 66 to 109.
        const QPoint onThePlate(20, 120);
        const QRect printed(77, 66, 43, 44);
        // Starting below the lowest grey level lets state 0 pass whatever it shows; states 1 and 2
        // must then each be strictly brighter than the state before.
        int plate = -1, ink = -1;
        for (int state = 0; state <= 2; ++state) {
            program.console().Option4[std::size_t(state)]->click();
            const QString file = ledLook ? Form1::builtInDarkPanelPath(state) : Form1::builtInLitPanelPath(state);
            QCOMPARE(board.picture(), QImage(file));
            const QImage shot = board.grab().toImage();
            const int plateNow = qGray(shot.pixel(onThePlate));
            // The printing's own colour: dark ink on the light plate, light on the dark one.
            const int inkNow = ledLook ? GreyLevels::brightest(shot, printed) : GreyLevels::darkest(shot, printed);
            QVERIFY2(plateNow > plate && inkNow > ink,
                     qPrintable(QStringLiteral("state %1: plate %2, printing %3").arg(state).arg(plateNow).arg(inkNow)));
            plate = plateNow;
            ink = inkNow;
        }
    }

    // The zoom is the largest whole multiple of 596 x 244 that fits both ways, kept within 1 to 4.
    // For 1920 x 1080 the width allows 3 (1788) and the height 4 (976), so 3 is taken. 4K has room
    // for 6 and gets 4; room too small for the board, or the invalid QSize(), still gives 1.
    void zoomsThatFit_data()
    {
        QTest::addColumn<QSize>("room");
        QTest::addColumn<int>("zoom");
        QTest::newRow("4K") << QSize(3840, 2160) << 4;
        QTest::newRow("1080p") << QSize(1920, 1080) << 3;
        QTest::newRow("1080p less a panel") << QSize(1920, 1040) << 3;
        QTest::newRow("SXGA") << QSize(1280, 1024) << 2;
        QTest::newRow("just zoom 2") << QSize(1192, 488) << 2;
        QTest::newRow("one short of zoom 2") << QSize(1191, 488) << 1;
        QTest::newRow("smaller than the board") << QSize(500, 200) << 1;
        QTest::newRow("none") << QSize() << 1;
    }
    void zoomsThatFit()
    {
        QFETCH(QSize, room);
        QFETCH(int, zoom);
        QCOMPARE(ZoomFit::largestFor(room), zoom);
    }

    // On a 1080p screen zoom 4 is greyed out with the reason, a request for it takes
    // zoom 3 and the command line's says so.
    void zoomBeyondTheScreenTakesTheLargestThatFits()
    {
        QScreen* hd = nullptr;
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->availableGeometry().size() == QSize(1920, 1080))
                hd = screen;
        if (!hd)
            QSKIP("needs a 1920 x 1080 screen beside the first (ctest app_two_screens)");
        Startup program(settingsPath(), {}, viewPath());
        Form1& board = program.board();
        board.move(hd->geometry().topLeft() + QPoint(10, 10));
        // The board's screen changes only when the move has been carried out, and the zoom limit
        // depends on that screen.
        QTRY_COMPARE(board.screen(), hd);
        QMenu& menu = program.boardMenu().menu();
        // Emitted by hand to have the entries brought up to date for the present screen as on a
        // real opening, without a popup that would need closing.
        emit menu.aboutToShow();
        QAction* four = findAction(menu, QStringLiteral("4倍"));
        QVERIFY(!four->isEnabled());
        QVERIFY(four->toolTip().contains(QStringLiteral("1920×1080")));
        QVERIFY(findAction(menu, QStringLiteral("3倍"))->isEnabled());
        BoardView& view = program.view();
        // setZoom returns the zoom really taken. Zoom 4 would need 2384 pixels of width where the
        // screen has 1920; zoom 3 needs 1788.
        QCOMPARE(view.setZoom(4), 3);
        QCOMPARE(board.size(), QSize(1788, 732));
        // start returns the notice for a zoom that had to be reduced, and an empty string when the
        // zoom asked for was taken, as with 2 below.
        QCOMPARE(view.start(4, false), ZoomFit::takenInstead(4, 3));
        QCOMPARE(board.zoom(), 3);
        QCOMPARE(view.start(2, false), QString());
        QCOMPARE(board.zoom(), 2);
    }

    // A toggle: on, the LED look's colours and the dark plate, on which the white ticket
    // numbers read; off, the colours from before and the light plate; kept for the next
    // start.
    void ledLookTurnsOffAgain()
    {
        const QImage light(Form1::builtInPanelPath());
        const QImage dark(Form1::builtInDarkPanelPath(0));
        // Two null images compare equal, so a picture that failed to load could otherwise pass the
        // comparisons below.
        QVERIFY(!dark.isNull());
        // Declared outside the blocks because the colours noted in the first program are compared
        // with those the second one restores.
        QList<OleColor> before;
        {
            Startup program(settingsPath(), {}, viewPath());
            OptionSettings& s = program.settings();
            s.Command8[0] = RGB(10, 20, 30);
            // Three different colours, so that a restore which mixes up the light states or copies
            // one colour to all of them is noticed.
            s.Command5 = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
            before = LedLook::colours(s);
            Form1& board = program.board();
            // State 1 is lit, but the setting for lit pictures is off, so the expected plate is
            // the dark one of state 0.
            program.console().Option4[1]->click();
            QAction* led = findAction(program.boardMenu().menu(), QStringLiteral("LED風の配色にする"));
            led->trigger();
            QVERIFY(led->isChecked());
            QCOMPARE(board.picture(), dark);
            QCOMPARE(s.Command5[1], RGB(255, 255, 255));
            // The ticket number 3 shows white on the black plate.
            const QImage shot = board.grab().toImage();
            const QRect label = board.lblSeiriNum(3)->geometry();
            int white = 0, black = 0;
            for (int y = label.top(); y <= label.bottom(); ++y)
                for (int x = label.left(); x <= label.right(); ++x) {
                    const int grey = qGray(shot.pixel(x, y));
                    // Each comparison adds 0 or 1. Levels from 40 to 200, such as smoothed edges,
                    // count as neither; more than ten white pixels make a number, and black must
                    // outnumber them as its ground.
                    white += grey > 200;
                    black += grey < 40;
                }
            QVERIFY2(white > 10 && black > white, qPrintable(QStringLiteral("%1 white, %2 black").arg(white).arg(black)));
            QVERIFY(ViewSettings::load(viewPath()).ledLook);
        }
        {
            Startup again(settingsPath(), {}, viewPath());
            // Another light state than in the first program: the dark plate must come from the
            // stored view setting and stay the same in this state too.
            again.console().Option4[2]->click();
            QCOMPARE(again.board().picture(), dark);
            QAction* led = findAction(again.boardMenu().menu(), QStringLiteral("LED風の配色にする"));
            emit again.boardMenu().menu().aboutToShow();
            QVERIFY(led->isChecked());
            led->trigger();
            QVERIFY(!led->isChecked());
            // The colours from before the look have survived the end of the first program, so
            // switching off in a later run still brings them back.
            QCOMPARE(LedLook::colours(again.settings()), before);
            QCOMPARE(again.board().picture(), light);
            // State 2 is chosen here, so the label wears the third of the Command5 colours set in
            // the first block.
            QCOMPARE(toOleColor(again.board().lblSeiriNum(3)->palette().color(QPalette::WindowText)), RGB(7, 8, 9));
        }
        QVERIFY(!ViewSettings::load(viewPath()).ledLook);
    }

    // Off by default; the toggle reaches the strip at once, and the second program has to apply
    // the stored setting to its own strip while starting.
    void verticalFormsAreAViewSetting()
    {
        {
            Startup program(settingsPath(), {}, viewPath());
            QVERIFY(!program.board().ChimeiCtl()->verticalForms());
            QAction* vertical = findAction(program.boardMenu().menu(), QStringLiteral("縦書き用の字形にする"));
            vertical->trigger();
            QVERIFY(vertical->isChecked());
            QVERIFY(program.board().ChimeiCtl()->verticalForms());
        }
        QVERIFY(ViewSettings::load(viewPath()).verticalForms);
        Startup again(settingsPath(), {}, viewPath());
        QVERIFY(again.board().ChimeiCtl()->verticalForms());
    }

    void showConsoleBringsItBack()
    {
        Startup program(settingsPath(), {}, viewPath());
        frmCtl& console = program.console();
        console.showMinimized();
        // Minimising and restoring go through the window system, so both are polled. Without this
        // first wait the check after the menu entry could pass on a window not yet minimised.
        QTRY_VERIFY(console.isMinimized());
        findAction(program.boardMenu().menu(), QStringLiteral("集中操作盤を表示"))->trigger();
        QTRY_VERIFY(!console.isMinimized());
        QVERIFY(console.isVisible());
    }

private:
    // Reads a fixed pixel of a cell grabbed at zoom 1; another zoom would put a different part of
    // the digit there.
    static QRgb PanelMiddleBar(const QImage& cell) { return cell.pixel(6, 9); }
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("ruvano.in4")); }
    QString viewPath() const { return m_dir.filePath(QStringLiteral("ruvano.view.ini")); }
    // One directory for the whole test object, removed with it. init() deletes only the view file
    // between tests, not the directory's other contents.
    QTemporaryDir m_dir;
};

// The registrar runs before main() and stores only a factory; the object itself is made later,
// when the QApplication exists.
RUVANO_TEST(tst_boardview)
#include "tst_boardview.moc"
