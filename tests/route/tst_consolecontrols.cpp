// The console's controls worked from outside as a user works them: the sliders by
// arrows, track, keys and wheel, and the keys of focused controls and the keypad.
#include "TestRegistry.h"

#include "ConsoleFixture.h"
#include "route/DigitWheel.h"
#include "sound/mdlSndAPI.h"
#include "stopname/ChimeiCtl_A.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

using namespace ConsoleFixture;

namespace {

// Where the style draws the thumb of a scroll bar now.
QRect thumbRect(const QScrollBar* bar)
{
    // QScrollBar's own initStyleOption is protected, so the option is filled in by hand from the
    // bar's public state.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    // initFrom copies just the general widget state, and styles look at this flag to tell a
    // horizontal bar from a vertical one.
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    // Without this the style would draw the thumb mirrored, since these sliders have their small
    // end on the right.
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}

// Rolls the wheel over the middle of the target. A delta of 120 is one notch away from the user,
// -120 one towards the user. The event is handled before the function returns.
void roll(QWidget* target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

} // namespace

// Tests that depend on keyboard focus first activate a window and wait for it, because a widget
// has focus only in the active window. Others send their keys or mouse events straight to one
// control and can do without that.
class tst_consolecontrols : public QObject {
    Q_OBJECT
private slots:
    void slidersStartAtTheStripDefaults();
    void sliderInputMovesTheThumbItsWay_data();
    void sliderInputMovesTheThumbItsWay();
    void heldArrowRepeatsItsWay_data();
    void heldArrowRepeatsItsWay();
    void focusedControlKeepsItsKeys_data();
    void focusedControlKeepsItsKeys();
    void shortcutsWorkOnTheBoard();
    void keypadFromTheKeyboard_data();
    void keypadFromTheKeyboard();
    void wheelChosenByKeySounds_data();
    void wheelChosenByKeySounds();
    void optionsDialogOverTheConsole_data();
    void optionsDialogOverTheConsole();
    void clickOnTheBackgroundTakesTheKeysBack_data();
    void clickOnTheBackgroundTakesTheKeysBack();
    void consoleSaysWhenNoAudio();
};

// The settings file path points into a new temporary directory, so Form_Load finds no saved values
// and the defaults are seen.
void tst_consolecontrols::slidersStartAtTheStripDefaults()
{
    // What the sliders show at a first start is what the strip runs, and what the
    // settings file keeps for the next start.
    Console c;
    QCOMPARE(c.control<QScrollBar>("HScroll1(0)")->value(), 5);
    QCOMPARE(c.control<QScrollBar>("HScroll1(1)")->value(), 1500);
    QCOMPARE(c.control<QLabel>("Label1(0)")->text(), QString("5"));
    QCOMPARE(c.control<QLabel>("Label1(1)")->text(), QString("1500"));
    QCOMPARE(int(c.board.ChimeiCtl()->Speed()), 5);
    QCOMPARE(c.board.ChimeiCtl()->ScrollStartWait(), 1500);
    CtrlDataInfo info;
    // Collects the values the settings file would receive, without writing a file.
    c.console.GetCtrlDataInfo(info);
    QCOMPARE(info.HScroll1_0, 5);
    QCOMPARE(info.HScroll1_1, 1500);
}

// The key column is 0 for mouse input. Moving right lowers the value, so Right, Down, PageDown and
// End all go towards the minimum, and their opposites towards the maximum.
void tst_consolecontrols::sliderInputMovesTheThumbItsWay_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("towardsRight"); // 1: the thumb moves right, -1: left
    QTest::addColumn<int>("steps");        // single (1) or page (2) steps, 0: to an end or by the wheel
    QTest::newRow("right arrow") << "right arrow" << 0 << 1 << 1;
    QTest::newRow("left arrow") << "left arrow" << 0 << -1 << 1;
    QTest::newRow("track right of the thumb") << "right track" << 0 << 1 << 2;
    QTest::newRow("track left of the thumb") << "left track" << 0 << -1 << 2;
    QTest::newRow("Right") << "key" << int(Qt::Key_Right) << 1 << 1;
    QTest::newRow("Left") << "key" << int(Qt::Key_Left) << -1 << 1;
    QTest::newRow("Down") << "key" << int(Qt::Key_Down) << 1 << 1;
    QTest::newRow("Up") << "key" << int(Qt::Key_Up) << -1 << 1;
    QTest::newRow("PageDown") << "key" << int(Qt::Key_PageDown) << 1 << 2;
    QTest::newRow("PageUp") << "key" << int(Qt::Key_PageUp) << -1 << 2;
    QTest::newRow("End: the right end") << "key" << int(Qt::Key_End) << 1 << 0;
    QTest::newRow("Home: the left end") << "key" << int(Qt::Key_Home) << -1 << 0;
    QTest::newRow("wheel towards the user") << "wheel down" << 0 << 1 << 0;
    QTest::newRow("wheel away") << "wheel up" << 0 << -1 << 0;
}

// Checks both what the user sees, the thumb's direction, and the value behind it. The two run
// opposite ways, so testing the value alone would not show a slider that is drawn the wrong way
// round.
void tst_consolecontrols::sliderInputMovesTheThumbItsWay()
{
    QFETCH(QString, input);
    QFETCH(int, key);
    QFETCH(int, towardsRight);
    QFETCH(int, steps);
    Console c;
    for (const char* name : {"HScroll1(0)", "HScroll1(1)"}) {
        auto* bar = c.control<QScrollBar>(name);
        // Single steps large enough that the thumb moves by whole pixels.
        bar->setSingleStep(100);
        bar->setPageStep(300);
        // The middle leaves room on both sides, so that a step of 100 or a page of 300 is not cut
        // off at an end.
        const int start = (bar->minimum() + bar->maximum()) / 2;
        bar->setValue(start);
        // Measured after the value is set, since the track clicks aim 4 pixels beside the thumb
        // where it now stands.
        const QRect thumb = thumbRect(bar);
        const int middle = bar->height() / 2;
        if (input == "right arrow")
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, middle));
        else if (input == "left arrow")
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(2, middle));
        else if (input == "right track")
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(thumb.right() + 4, middle));
        else if (input == "left track")
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(thumb.left() - 4, middle));
        else if (input == "wheel down")
            roll(bar, -120);
        else if (input == "wheel up")
            roll(bar, 120);
        else
            QTest::keyClick(bar, Qt::Key(key));
        const int moved = thumbRect(bar).x() - thumb.x();
        // The product is positive only if the thumb moved in the expected direction. A thumb that
        // stayed still gives 0 and fails too.
        QVERIFY2(moved * towardsRight > 0, qPrintable(QStringLiteral("%1: thumb moved %2").arg(name).arg(moved)));
        // The right end is the small end.
        const int step = steps == 1 ? bar->singleStep() : bar->pageStep();
        // The right arrow gives start - 100 and a click left of the thumb start + 300. End and
        // Home must reach the exact limit. The distance of a wheel notch is left open, and only
        // its direction is checked.
        if (steps != 0)
            QCOMPARE(bar->value(), start - towardsRight * step);
        else if (key != 0)
            QCOMPARE(bar->value(), towardsRight > 0 ? bar->minimum() : bar->maximum());
        else
            QVERIFY((bar->value() - start) * towardsRight < 0);
        // The value display and the strip follow.
        QCOMPARE(c.control<QLabel>(QString(name).replace("HScroll1", "Label1"))->text(), QString::number(bar->value()));
    }
    // Compared after the loop, when both bars hold their last values: the first drives the strip's
    // speed, the second its wait before scrolling.
    QCOMPARE(int(c.board.ChimeiCtl()->Speed()), c.control<QScrollBar>("HScroll1(0)")->value());
    QCOMPARE(c.board.ChimeiCtl()->ScrollStartWait(), c.control<QScrollBar>("HScroll1(1)")->value());
}

void tst_consolecontrols::heldArrowRepeatsItsWay_data()
{
    QTest::addColumn<bool>("rightArrow");
    QTest::newRow("right arrow") << true;
    QTest::newRow("left arrow") << false;
}

// The button stays pressed while QTRY_VERIFY runs the event loop, which lets the bar's repeat
// timer fire. The value must get 5 away from 1500, down for the right arrow and up for the left.
void tst_consolecontrols::heldArrowRepeatsItsWay()
{
    // An arrow held down keeps stepping the way it stepped first.
    QFETCH(bool, rightArrow);
    Console c;
    auto* bar = c.control<QScrollBar>("HScroll1(1)");
    bar->setValue(1500);
    const QPoint arrow(rightArrow ? bar->width() - 3 : 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, arrow);
    if (rightArrow)
        QTRY_VERIFY(bar->value() <= 1495);
    else
        QTRY_VERIFY(bar->value() >= 1505);
    // Ends the repeat, which would otherwise go on for as long as the bar exists.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, arrow);
}

// Space, the side arrows and the page keys step the fares when the focus is elsewhere. Each row
// pairs one of them with a control that has to keep it.
void tst_consolecontrols::focusedControlKeepsItsKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::newRow("Space on 深夜料金") << "Check2" << int(Qt::Key_Space);
    QTest::newRow("Space on 表示消去") << "Check1" << int(Qt::Key_Space);
    QTest::newRow("Space on >>") << "Check4" << int(Qt::Key_Space);
    QTest::newRow("Right in a digit wheel") << "List2(4)" << int(Qt::Key_Right);
    QTest::newRow("Left in a digit wheel") << "List3(0)" << int(Qt::Key_Left);
    QTest::newRow("PageDown in a digit wheel") << "List2(0)" << int(Qt::Key_PageDown);
    QTest::newRow("PageUp in a digit wheel") << "List3(2)" << int(Qt::Key_PageUp);
    QTest::newRow("Right in a slider") << "HScroll1(0)" << int(Qt::Key_Right);
    QTest::newRow("PageUp in a slider") << "HScroll1(1)" << int(Qt::Key_PageUp);
}

// Section 2 puts the route on row 1, with stops before and after it, so a key that slipped through
// to the fares in either direction would change the row.
void tst_consolecontrols::focusedControlKeepsItsKeys()
{
    // Keys that step the fares elsewhere operate a focused control that uses them.
    QFETCH(QString, control);
    QFETCH(int, key);
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(5));
    c.keypadRouteSetting("12", "2");
    QCOMPARE(int(c.route.CurrentRow), 1);
    // The digit wheels lie on the pane behind the keypad, and a hidden widget can't take the
    // focus.
    if (control.startsWith("List"))
        QTest::mouseDClick(c.control<QWidget>("Frame1(1)"), Qt::LeftButton, {}, QPoint(5, 150));
    c.console.activateWindow();
    // Without an active window the focus check below would fail whatever the console does.
    QVERIFY(QTest::qWaitForWindowActive(&c.console));
    auto* target = c.control<QWidget>(control);
    target->setFocus();
    QVERIFY(target->hasFocus());
    auto* button = qobject_cast<QAbstractButton*>(target);
    auto* bar = qobject_cast<QScrollBar*>(target);
    auto* wheel = qobject_cast<DigitWheel*>(target);
    // The state before the key is kept for whichever kind of control this is. The casts leave the
    // other pointers null, and their checks are skipped.
    const bool checked = button && button->isChecked();
    const int value = bar ? bar->value() : 0;
    if (wheel)
        wheel->setCurrentRow(5);
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(int(c.route.CurrentRow), 1);
    if (button)
        QCOMPARE(button->isChecked(), !checked);
    if (bar)
        QVERIFY(bar->value() != value);
    // A wheel swallows Left and Right without turning, so its digit stays "5". The page keys may
    // turn it.
    if (wheel)
        QVERIFY(wheel->SelectedText() == "5" || key == Qt::Key_PageDown || key == Qt::Key_PageUp);
    // With the focus on a control that has no use for the key, it steps the fares.
    c.control<QWidget>("Command4")->setFocus();
    QTest::keyClick(c.control<QWidget>("Command4"), Qt::Key_Right);
    // Right steps from row 1 to row 2. In the Check1 case the Space before it has cleared the
    // board, so the row stays at 1.
    QCOMPARE(int(c.route.CurrentRow), control == "Check1" ? 1 : 2); // not while the board is cleared
}

// The keys go to the board's window, yet they work the console. Space steps from row 1 to row 2,
// PageUp goes back to row 1, and Delete switches Check1 on.
void tst_consolecontrols::shortcutsWorkOnTheBoard()
{
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(5));
    c.keypadRouteSetting("12", "2");
    c.board.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&c.board));
    QTest::keyClick(&c.board, Qt::Key_Space);
    QCOMPARE(int(c.route.CurrentRow), 2);
    QTest::keyClick(&c.board, Qt::Key_PageUp);
    QCOMPARE(int(c.route.CurrentRow), 1);
    QTest::keyClick(&c.board, Qt::Key_Delete);
    QVERIFY(c.control("Check1")->isChecked());
    // The keypad as well.
    QTest::keyClick(&c.board, Qt::Key_F2);
    // The route label still holds "12" from the route setting. S empties it before the digits
    // arrive, or it would read "1234".
    for (char key : {'S', '3', '4'})
        QTest::keyClick(&c.board, key);
    QCOMPARE(c.control<QLabel>("Label2(0)")->text(), QString("34"));
}

// S or a slash stands for the route key, K or an asterisk for the section key. With the digit
// lists in front the same keys must leave the keypad's labels empty.
void tst_consolecontrols::keypadFromTheKeyboard_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("listsInFront");
    QTest::newRow("S and K") << "S12K3" << "12" << "3" << false;
    QTest::newRow("lower case") << "s12k3" << "12" << "3" << false;
    QTest::newRow("slash and asterisk") << "/12*3" << "12" << "3" << false;
    QTest::newRow("not with the digit lists in front") << "S12K3" << "" << "" << true;
}

// Types an entry key by key and finishes it with Return, which acts as the keypad's reset.
void tst_consolecontrols::keypadFromTheKeyboard()
{
    QFETCH(QString, keys);
    QFETCH(QString, route);
    QFETCH(QString, section);
    QFETCH(bool, listsInFront);
    Console c;
    c.settings.txtSelectSound[1] = writeSound(c.dir.path(), "key.wav");
    writeRoute(c.dir.path(), "12", numberedRoute(5));
    if (listsInFront)
        QTest::mouseDClick(c.control<QWidget>("Frame1(1)"), Qt::LeftButton, {}, QPoint(5, 150));
    c.console.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&c.console));
    for (QChar key : keys) {
        // Clears the file left by the key before, so that each key has to start the sound itself.
        mdlSndAPI::CloseAllSounds();
        QTest::keyClick(&c.console, key.toLatin1());
        // Each key sounds as its click does.
        QCOMPARE(mdlSndAPI::OpenSoundFile("S1"), listsInFront ? QString() : c.settings.txtSelectSound[1]);
    }
    QCOMPARE(c.control<QLabel>("Label2(0)")->text(), route);
    QCOMPARE(c.control<QLabel>("Label2(2)")->text(), section);
    QTest::keyClick(&c.console, Qt::Key_Return);
    // Section 3 is row 2. With the lists in front Return sets no route, so the row stays 0 and the
    // file stem empty.
    QCOMPARE(int(c.route.CurrentRow), listsInFront ? 0 : 2);
    QCOMPARE(c.route.RouteFileStem, listsInFront ? QString() : QString("12"));
    // The tooltips tell the user which keyboard keys stand for these buttons.
    QVERIFY(c.control("CommandButton1(10)")->toolTip().contains("S"));
    QVERIFY(c.control("Command1(1)")->toolTip().contains("Return"));
}

// The wheel starts from "5", which none of the expected digits equals, so a key without effect
// fails. PageDown moves on by a single digit, to "6".
void tst_consolecontrols::wheelChosenByKeySounds_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("digit");
    QTest::newRow("typed digit") << int(Qt::Key_7) << "7";
    QTest::newRow("Home") << int(Qt::Key_Home) << "0";
    QTest::newRow("End") << int(Qt::Key_End) << "9";
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << "6";
}

// A digit chosen by key must sound as one chosen by mouse does: sound 1 for a route wheel, sound 0
// for a section wheel.
void tst_consolecontrols::wheelChosenByKeySounds()
{
    QFETCH(int, key);
    QFETCH(QString, digit);
    Console c;
    c.settings.txtSelectSound[0] = writeSound(c.dir.path(), "route.wav");
    c.settings.txtSelectSound[1] = writeSound(c.dir.path(), "key.wav");
    QTest::mouseDClick(c.control<QWidget>("Frame1(1)"), Qt::LeftButton, {}, QPoint(5, 150));
    struct Case {
        const char* name;
        int sound;
    };
    for (const Case& wheelCase : {Case{"List2(2)", 1}, Case{"List3(1)", 0}}) {
        auto* wheel = c.control<DigitWheel>(wheelCase.name);
        wheel->setCurrentRow(5);
        // Comes after the row is set, so that just the key press can supply the name compared
        // below.
        mdlSndAPI::CloseAllSounds();
        QTest::keyClick(wheel, Qt::Key(key));
        QCOMPARE(wheel->SelectedText(), digit);
        QCOMPARE(mdlSndAPI::OpenSoundFile("S1"), c.settings.txtSelectSound[std::size_t(wheelCase.sound)]);
    }
}

// In the middle there is room to centre the dialog. At the corner, centring may push it over the
// screen's edge, and it has to be moved back.
void tst_consolecontrols::optionsDialogOverTheConsole_data()
{
    QTest::addColumn<bool>("corner");
    QTest::newRow("console in the middle") << false;
    QTest::newRow("console at the bottom-right corner") << true;
}

void tst_consolecontrols::optionsDialogOverTheConsole()
{
    // The options dialog comes up centred over the console that opened it, kept on the
    // screen, not where a corner or its last showing would put it.
    QFETCH(bool, corner);
    Console c;
    const QRect screen = c.console.screen()->availableGeometry();
    const QSize size = c.console.frameGeometry().size();
    // QRect's bottomRight is the last point inside, hence the - 1. On a screen ending at x = 999 a
    // console 400 wide starts at 999 - 399 = 600 and fills 600 to 999.
    const QPoint place = corner ? screen.bottomRight() - QPoint(size.width() - 1, size.height() - 1)
                                : screen.center() - QPoint(size.width() / 2, size.height() / 2);
    c.console.move(place);
    QRect shown;
    // Queued before the press, because the dialog holds up the click until it is closed. The timer
    // fires in the event loop that runs meanwhile, notes where the dialog stands and hides it so
    // that the press can return.
    QTimer::singleShot(0, &c.console, [&] {
        shown = c.options.frameGeometry();
        c.options.hide();
    });
    c.press("Command4");
    // A default QRect is invalid, so this fails if the timer did not run during the press.
    QVERIFY(shown.isValid());
    QVERIFY(screen.contains(shown));
    if (!corner) {
        // A few pixels are allowed for the rounding of odd sizes when the centres are worked out.
        QVERIFY((shown.center() - c.console.frameGeometry().center()).manhattanLength() <= 4);
    } else {
        const QRect console = c.console.frameGeometry();
        // The centres need not agree here. The dialog must still reach at least as far right as
        // the console's centre and overlap the console, which rules out one left at the far side
        // of the screen.
        QVERIFY(shown.right() >= std::min(console.center().x(), screen.right()));
        QVERIFY(shown.intersects(console));
    }
}

// The name "frmCtl" stands for the console window itself, and the other names are looked up among
// its children. The points lie on spots that have no use for a click.
void tst_consolecontrols::clickOnTheBackgroundTakesTheKeysBack_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("深夜料金, the console's background") << "Check2" << "frmCtl" << QPoint(346, 160);
    QTest::newRow("深夜料金, the slider frame's background") << "Check2" << "Frame6" << QPoint(111, 50);
    QTest::newRow("a slider, a caption") << "HScroll1(0)" << "Label3(1)" << QPoint(5, 5);
    QTest::newRow("表示消去 twice, the console's background") << "Check1" << "frmCtl" << QPoint(346, 160);
}

// A control that was just clicked would keep taking Space. Clicking an empty spot must move the
// focus off it, so that Space steps the fares again.
void tst_consolecontrols::clickOnTheBackgroundTakesTheKeysBack()
{
    QFETCH(QString, focused);
    QFETCH(QString, clicked);
    QFETCH(QPoint, at);
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(5));
    c.keypadRouteSetting("12", "2");
    c.console.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&c.console));
    auto* control = c.control<QWidget>(focused);
    // 表示消去 is clicked on and off again, which leaves it focused and the board shown.
    for (int click = 0; click < (focused == "Check1" ? 2 : 1); ++click)
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
    auto* button = qobject_cast<QAbstractButton*>(control);
    // Read after the clicks, since they have already switched the button. Only a change caused by
    // the later Space would count.
    const bool checked = button && button->isChecked();
    QVERIFY(control->hasFocus());
    // findChild searches below the console and does not return the console itself, so that case is
    // handled apart.
    auto* target = clicked == "frmCtl" ? static_cast<QWidget*>(&c.console) : c.control<QWidget>(clicked);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QVERIFY(!control->hasFocus());
    // The focus must have gone to some widget, as the key on the next line is sent to it.
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Space stepped from row 1 to row 2, so it reached the fares and not the control clicked
    // first.
    QCOMPARE(int(c.route.CurrentRow), 2);
    if (button)
        QCOMPARE(button->isChecked(), checked);
}

// The group's tooltip and caption must agree with AudioAvailable in either run. The result itself
// is fixed just for the "none" driver, so the test also holds where a device does open.
void tst_consolecontrols::consoleSaysWhenNoAudio()
{
    // Run twice by CTest: with the dummy audio device, and with a driver SDL does not
    // have ("none"), where no device opens and every sound is skipped.
    Console c;
    // Lets events queued while the console was starting run before its texts are read.
    QCoreApplication::processEvents();
    const bool audio = mdlSndAPI::AudioAvailable();
    if (qEnvironmentVariable("SDL_AUDIODRIVER") == QLatin1String("none"))
        QVERIFY(!audio);
    auto* group = c.control<QGroupBox>("grpQ_Tape");
    // The message must be there without audio and absent with it, so both directions are checked
    // at once.
    QCOMPARE(group->toolTip().contains(QStringLiteral("音声出力装置を開けない")), !audio);
    // The caption says it as well, where it is seen without pointing at the group.
    const QString speech = c.tape.SpeechAvailable() ? QStringLiteral("音合使用可") : QStringLiteral("音合使用不可");
    // Speech and audio are told apart: the caption begins with whether speech can be used, and the
    // suffix is added when no device opened.
    QCOMPARE(group->title(), audio ? speech : speech + QStringLiteral("･ﾑｵﾝ"));
}

RUVANO_TEST(tst_consolecontrols)
#include "tst_consolecontrols.moc"
