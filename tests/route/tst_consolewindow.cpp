// The console window itself: layout, keys, sliders, fold-out, preview copy, version
// box, keyboard use, its persistent state and the exit question.
#include "TestRegistry.h"

#include "ConsoleFixture.h"
#include "base/ProgramInfo.h"
#include "settings/SettingsFile.h"
#include "route/KeyOutline.h"
#include "route/PreviewBox.h"
#include "route/VersionText.h"
#include "sound/Tape.h"
#include "stopname/ChimeiCtl_A.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace ConsoleFixture;

// Drives a complete Console through clicks, keys and direct control access, then checks the
// window, the strip on the board, the route state and the saved settings. Each test slot builds
// its own Console, so state passes between two consoles just where a test hands a CtrlDataInfo
// from one to the other. A slot ending in _data supplies the rows for the slot of the same name,
// which runs once per row. Tests that step through stops keep one order: write the route file,
// make the route setting on the keypad, then press. Tests of modal boxes queue their checks before
// the press that opens the box, because that press does not return until the box is closed.
class tst_consolewindow : public QObject {
    Q_OBJECT
private slots:
    void laidOutFromTwips_data();
    void laidOutFromTwips();
    void startState();
    void keysHaveRoundedOutlines();
    void slidersDriveTheStrip();
    void foldOut();
    void noMaximiseFoldedInOrOut_data();
    void noMaximiseFoldedInOrOut();
    void foldedOutSavesTheFoldedInPlace();
    void ctrlDataInfoRoundTrip();
    void refusedSliderValue();
    void previewMenuAndCopy();
    void versionBox();
    void shortcutsFollowTheButtons_data();
    void shortcutsFollowTheButtons();
    void optionsDialogRedrawsTheStrip();
    void ticketPreviewDrawnAndCleared();
    void tapeNextStepsTheData();
    void closeNoKeepsRunning();
    void closeYesSavesAndEnds();
};

// Each row pairs a control name with its rectangle in pixels. The row label is just what the test
// log shows, which is why the keys can carry a readable label and a different control name.
void tst_consolewindow::laidOutFromTwips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    // The negative top is intended: the frame begins four pixels above its parent's upper edge.
    QTest::newRow("Frame1(0)") << "Frame1(0)" << QRect(2, -4, 133, 175);
    QTest::newRow("Check1") << "Check1" << QRect(142, 5, 85, 25);
    QTest::newRow("Command2(0)") << "Command2(0)" << QRect(138, 33, 43, 50);
    QTest::newRow("Command2(1)") << "Command2(1)" << QRect(182, 33, 46, 50);
    QTest::newRow("grpQ_Tape") << "grpQ_Tape" << QRect(139, 84, 86, 85);
    QTest::newRow("Frame2") << "Frame2" << QRect(231, 4, 113, 48);
    QTest::newRow("Frame6") << "Frame6" << QRect(230, 52, 115, 94);
    QTest::newRow("Command4") << "Command4" << QRect(230, 150, 56, 20);
    QTest::newRow("Command8") << "Command8" << QRect(286, 150, 58, 20);
    QTest::newRow("Check4") << "Check4" << QRect(329, 3, 22, 20);
    // The preview starts at x 361, past the folded-in width of 353, so it comes into sight when
    // the window folds out to 594; its right edge at 581 still fits there.
    QTest::newRow("picSeirikenPrev") << "picSeirikenPrev" << QRect(361, 26, 220, 93);
    // Keys and lists give small coordinates because geometry() is relative to the parent widget,
    // not to the window.
    QTest::newRow("key 7") << "CommandButton1(7)" << QRect(22, 38, 30, 26);
    QTest::newRow("key 0") << "CommandButton1(0)" << QRect(22, 121, 30, 27);
    QTest::newRow("key 区間") << "CommandButton1(11)" << QRect(86, 121, 30, 26);
    QTest::newRow("List2(4)") << "List2(4)" << QRect(58, 61, 31, 21);
    QTest::newRow("List3(2)") << "List3(2)" << QRect(114, 61, 15, 21);
}

void tst_consolewindow::laidOutFromTwips()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    Console c;
    QCOMPARE(c.control<QWidget>(name)->geometry(), pixels);
}

// Pins the state before any route setting. Other tests lean on these values, for example the
// folded-in size and the starting wait of 1500.
void tst_consolewindow::startState()
{
    Console c;
    QCOMPARE(c.console.windowTitle(), QStringLiteral("集中操作盤"));
    QCOMPARE(c.console.size(), QSize(353, 173));
    QCOMPARE(c.board.windowTitle(), QStringLiteral("ルヴァノ - 型番:") + ProgramInfo::programName());
    QVERIFY(c.control("Option4(0)")->isChecked());
    QCOMPARE(c.console.BacklightIndex(), 0);
    // The sliders start at the strip's own speed and wait.
    QCOMPARE(c.control<QLabel>("Label1(0)")->text(), QString("5"));
    QCOMPARE(c.control<QLabel>("Label1(1)")->text(), QString("1500"));
    // Label and slider are checked apart: a label with the right text does not prove that the
    // slider stands at the same value.
    QCOMPARE(c.control<QScrollBar>("HScroll1(0)")->value(), 5);
    // Without a route there is nothing to step through or clear, so these three must start
    // disabled.
    for (const char* name : {"Command2(0)", "Command2(1)", "Check1"})
        QVERIFY(!c.control(name)->isEnabled());
    // The window is black and the data-forward button yellow.
    const QImage shot = c.console.grab().toImage();
    // The sampled pixel has to be bare background. Command8 ends at x 343 and the window at 352,
    // so x 345 lies between them.
    QCOMPARE(shot.pixelColor(345, 165), QColor(0, 0, 0));
    QCOMPARE(c.control<QWidget>("Command2(1)")->palette().color(QPalette::Button), QColor(255, 255, 0));
}

// Probes the mask on both sides of its edge. At mid-height the columns 2 to 27 belong to the key
// and 1 and 28 do not; row 24 is inside and row 25 outside.
void tst_consolewindow::keysHaveRoundedOutlines()
{
    Console c;
    QWidget* key = c.control<QWidget>("CommandButton1(5)");
    const QRegion outline = key->mask();
    QVERIFY(outline.contains(QPoint(15, 13)));
    QVERIFY(outline.contains(QPoint(2, 13)));
    QVERIFY(outline.contains(QPoint(27, 24)));
    QVERIFY(!outline.contains(QPoint(1, 13)));
    QVERIFY(!outline.contains(QPoint(28, 13)));
    QVERIFY(!outline.contains(QPoint(15, 25)));
    // A larger key keeps the proportions.
    const QRegion large = QRegion(KeyOutline::Mask(QSize(60, 54)));
    // The size is doubled from 30 to 60, so the first inside column moves from 2 to 4 and the
    // first outside column on the right from 28 to 56.
    QVERIFY(large.contains(QPoint(4, 27)));
    QVERIFY(!large.contains(QPoint(3, 27)));
    QVERIFY(!large.contains(QPoint(56, 27)));
}

// Moves the sliders and reads the result from the strip control, so the whole path from slider to
// label and strip is covered.
void tst_consolewindow::slidersDriveTheStrip()
{
    Console c;
    auto* speed = c.control<QScrollBar>("HScroll1(0)");
    auto* interval = c.control<QScrollBar>("HScroll1(1)");
    speed->setValue(speed->maximum());
    QCOMPARE(c.control<QLabel>("Label1(0)")->text(), QString("2000"));
    QCOMPARE(int(c.board.ChimeiCtl()->Speed()), 2000);
    // The slider already starts at 1500, so setting it emits no change; the comparison shows that
    // the strip's own wait agrees with the starting label.
    interval->setValue(1500);
    QCOMPARE(c.board.ChimeiCtl()->ScrollStartWait(), 1500);
    // The right end is the smallest value.
    speed->triggerAction(QAbstractSlider::SliderToMaximum);
    QTest::keyClick(speed, Qt::Key_End);
    // Compared with the slider's own value, so the check is that the two stay in step, whatever
    // value the End key leaves.
    QCOMPARE(c.board.ChimeiCtl()->Speed(), std::int16_t(speed->value()));
    QVERIFY(speed->invertedAppearance());
    // Zero is a valid wait and must reach the strip and the label like other values.
    interval->setValue(0);
    QCOMPARE(c.board.ChimeiCtl()->ScrollStartWait(), 0);
    QCOMPARE(c.control<QLabel>("Label1(1)")->text(), QString("0"));
}

// Check4 toggles the fold, so each second click has to undo the first in width, caption and
// tooltip alike.
void tst_consolewindow::foldOut()
{
    Console c;
    auto* fold = c.control("Check4");
    fold->click();
    QCOMPARE(c.console.width(), 594);
    QCOMPARE(fold->text(), QString("<<"));
    QCOMPARE(fold->toolTip(), QStringLiteral("整理券プレビューを隠します"));
    fold->click();
    QCOMPARE(c.console.width(), 353);
    QCOMPARE(fold->text(), QString(">>"));
    QCOMPARE(fold->toolTip(), QStringLiteral("整理券プレビューを開きます"));

    // At the screen's right edge the window grows to the left and gives it back.
    const QRect screen = c.console.screen()->geometry();
    // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide with its left
    // at 0 this gives 1920 - 353 = 1567, which puts the window flush with the edge.
    const QPoint corner(screen.right() + 1 - 353, screen.bottom() + 1 - 173);
    c.console.move(corner);
    fold->click();
    // Folding out adds 594 - 353 = 241 pixels. There is no room on the right, so the left edge has
    // to give way by that amount.
    QCOMPARE(c.console.frameGeometry().right(), screen.right());
    fold->click();
    QCOMPARE(c.console.pos(), corner);
}

// The third row folds out and in again, which catches limits left over from the wider state.
void tst_consolewindow::noMaximiseFoldedInOrOut_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("width");
    QTest::newRow("as shown") << 0 << 353;
    QTest::newRow("folded out") << 1 << 594;
    QTest::newRow("folded in again") << 2 << 353;
}

// The window manager is offered minimise and close, and a size it cannot change.
void tst_consolewindow::noMaximiseFoldedInOrOut()
{
    QFETCH(int, clicks);
    QFETCH(int, width);
    Console c;
    for (int i = 0; i < clicks; ++i)
        c.control("Check4")->click();
    const Qt::WindowFlags flags = c.console.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum make the size fixed. Both must be changed with each fold, or the
    // new width would be refused or the window become resizable.
    QCOMPARE(c.console.minimumSize(), QSize(width, 173));
    QCOMPARE(c.console.maximumSize(), QSize(width, 173));
    // The QWindow is what the platform's window manager is told about, so the limits must have
    // arrived there too and not just in the widget.
    QCOMPARE(c.console.windowHandle()->minimumSize(), QSize(width, 173));
    QCOMPARE(c.console.windowHandle()->maximumSize(), QSize(width, 173));
}

// Uses two consoles one after the other: the first is destroyed at the end of its block, and the
// CtrlDataInfo is all that the second gets from it.
void tst_consolewindow::foldedOutSavesTheFoldedInPlace()
{
    // Folded out at the bottom-right corner, the console is pushed left for now; its
    // own place stays the corner, and that is what is saved and comes back.
    CtrlDataInfo info;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint corner(screen.right() + 1 - 353, screen.bottom() + 1 - 173);
    QPoint shown;
    {
        Console c;
        c.console.move(corner);
        c.control("Check4")->click();
        shown = c.console.pos();
        QVERIFY(shown.x() < corner.x());
        c.console.GetCtrlDataInfo(info);
    }
    // Places are stored in twips, 15 to the pixel, so x 1567 is saved as 23505.
    QCOMPARE(info.Left, corner.x() * 15);
    QCOMPARE(info.Top, corner.y() * 15);

    Console c;
    c.console.SetCtrlDataInfo(info);
    // Restoring applies the saved corner and the fold together, so the window must land at the
    // same pushed place as before.
    QCOMPARE(c.console.pos(), shown);
    CtrlDataInfo again;
    c.console.GetCtrlDataInfo(again);
    // Saving again without a move must give the same number. If the pushed place were saved
    // instead, the window would creep left with each run.
    QCOMPARE(again.Left, info.Left);
    c.control("Check4")->click();
    QCOMPARE(c.console.pos(), corner);
}

// Changes the state through the controls, saves it, and loads it into a fresh console, so that a
// field lost on either way shows up.
void tst_consolewindow::ctrlDataInfoRoundTrip()
{
    CtrlDataInfo info;
    {
        Console c;
        // Far enough left that folding out to 594 needs no push on a screen at least 744 pixels
        // wide; the saved place is then plainly 150 and 90.
        c.console.move(150, 90);
        c.control<QScrollBar>("HScroll1(0)")->setValue(700);
        c.control<QScrollBar>("HScroll1(1)")->setValue(2500);
        // The double click changes the entry pane before saving, so that EntryPaneIndex has
        // something to record.
        QTest::mouseDClick(c.control<QWidget>("Frame1(1)"), Qt::LeftButton, {}, QPoint(5, 150));
        c.control("Check4")->click();
        c.control("Check2")->setChecked(true);
        c.console.GetCtrlDataInfo(info);
    }
    QCOMPARE(info.Left, 150 * 15);
    QCOMPARE(info.Top, 90 * 15);
    QCOMPARE(info.HScroll1_0, 700);
    QCOMPARE(info.HScroll1_1, 2500);
    QCOMPARE(int(info.EntryPaneIndex), 1);
    QCOMPARE(int(info.Check4), 1);
    QCOMPARE(int(info.Check2), 1);

    Console c;
    c.console.SetCtrlDataInfo(info);
    QCOMPARE(c.console.pos(), QPoint(150, 90));
    QCOMPARE(c.control<QLabel>("Label1(0)")->text(), QString("700"));
    // Checks the strip and not just the label: restoring a slider must have the same effect as
    // moving it.
    QCOMPARE(int(c.board.ChimeiCtl()->Speed()), 700);
    QCOMPARE(c.board.ChimeiCtl()->ScrollStartWait(), 2500);
    QCOMPARE(c.console.width(), 594);
    QVERIFY(c.control("Check2")->isChecked());
    // Do not expect this to equal the saved field: EntryPaneIndex was 1 and FrontPane() is 0 after
    // the restore.
    QCOMPARE(c.console.FrontPane(), 0);
}

// The speed slider ends at 2000, so 5000 must raise CodedError and not be quietly cut down to the
// maximum.
void tst_consolewindow::refusedSliderValue()
{
    Console c;
    CtrlDataInfo info;
    info.HScroll1_0 = 5000;
    QVERIFY_THROWS_EXCEPTION(CodedError, c.console.SetCtrlDataInfo(info));
}

void tst_consolewindow::previewMenuAndCopy()
{
    Console c;
    c.control("Check4")->click();
    auto* preview = c.control<PreviewBox>("picSeirikenPrev");
    auto* menu = c.console.findChild<QMenu*>("MnuHide");
    // A left click comes first to show that it leaves the menu closed; after the right press the
    // same check would prove nothing.
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!menu->isVisible());
    // Just the press is sent, because the menu has to open on it without waiting for the release.
    QTest::mousePress(preview, Qt::RightButton, {}, QPoint(10, 10));
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    // Marks one pixel so that the clipboard image can be told from a blank one of the same size;
    // the neighbour at (5, 5) stays white.
    preview->buffer().setPixelColor(3, 4, Qt::red);
    c.console.findChild<QAction*>("MnuHideCopy")->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(220, 93));
    QCOMPARE(copied.pixelColor(3, 4), QColor(Qt::red));
    QCOMPARE(copied.pixelColor(5, 5), QColor(Qt::white));
}

void tst_consolewindow::versionBox()
{
    const QString text = VersionText::Build("ruvano", 1, 0, 0, 2031);
    const QStringList lines = text.split("\r\n");
    // Five CR LF pairs split the text into six parts, the last of them empty.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QStringLiteral("型番：ruvano"));
    QCOMPARE(lines[1], QStringLiteral("バージョン：1.0.0"));
    QCOMPARE(lines[2], QString());
    QVERIFY(lines[4].endsWith("2031"));
    QCOMPARE(lines[5], QString()); // the text ends in CR LF

    Console c;
    bool checked = false;
    // The zero timer fires inside the event loop of the modal box. Queued after the press, it
    // would come too late, since the press returns when the box is gone.
    QTimer::singleShot(0, &c.console, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        // This box disables the board and leaves the console enabled; the options dialog disables
        // both.
        QVERIFY(!c.board.isEnabled());
        QVERIFY(c.console.isEnabled());
        // Takes the text from the first plain text edit or, without one, from the label holding
        // the version text, so the test does not depend on which widget the box uses.
        const QString shown = [&] {
            for (auto* edit : box->findChildren<QPlainTextEdit*>())
                return edit->toPlainText();
            for (auto* label : box->findChildren<QLabel*>())
                if (label->text().contains(QStringLiteral("型番")))
                    return label->text();
            return QString();
        }();
        QVERIFY(shown.contains(QStringLiteral("型番：") + ProgramInfo::programName()));
        QVERIFY(shown.contains(QStringLiteral("バージョン：1.0.0")));
        checked = true;
        box->close();
    });
    c.press("Command8");
    // Shows that the lambda ran to its end. A failed QVERIFY inside it leaves the lambda alone,
    // not this function.
    QVERIFY(checked);
    QVERIFY(c.board.isEnabled());
}

// The route is set at section 2, which is row 1, so one step forward gives row 2 and one step back
// gives row 0.
void tst_consolewindow::shortcutsFollowTheButtons_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::newRow("Space forward") << int(Qt::Key_Space) << 2;
    QTest::newRow("Right forward") << int(Qt::Key_Right) << 2;
    QTest::newRow("PageDown forward") << int(Qt::Key_PageDown) << 2;
    QTest::newRow("Left back") << int(Qt::Key_Left) << 0;
    QTest::newRow("PageUp back") << int(Qt::Key_PageUp) << 0;
}

void tst_consolewindow::shortcutsFollowTheButtons()
{
    QFETCH(int, key);
    QFETCH(int, row);
    Console c;
    c.console.activateWindow();
    // Qt delivers window shortcuts to the active window, so the key presses must wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&c.console));
    QTest::keyClick(&c.console, Qt::Key(key)); // disabled before a route setting
    QCOMPARE(int(c.route.CurrentRow), 0);
    writeRoute(c.dir.path(), "12", numberedRoute(5));
    c.keypadRouteSetting("12", "2");
    QTest::keyClick(&c.console, Qt::Key(key));
    QCOMPARE(int(c.route.CurrentRow), row);
    QVERIFY(c.control("Command2(1)")->toolTip().contains("Space"));
    // Delete sets Check1 and F2 releases it again; the step key in between must leave the row as
    // it was.
    QTest::keyClick(&c.console, Qt::Key_Delete);
    QVERIFY(c.control("Check1")->isChecked());
    QTest::keyClick(&c.console, Qt::Key(key)); // stepping is locked while cleared
    QCOMPARE(int(c.route.CurrentRow), row);
    QTest::keyClick(&c.console, Qt::Key_F2);
    QVERIFY(!c.control("Check1")->isChecked());
}

void tst_consolewindow::optionsDialogRedrawsTheStrip()
{
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(3));
    c.keypadRouteSetting("12", "2");
    // Puts a wrong name on the strip first. Without it the strip would show the right name already
    // and a missing redraw would go unnoticed.
    c.board.ChimeiCtl()->SetChimei(QStringLiteral("別の名前"));
    bool checked = false;
    QTimer::singleShot(0, &c.console, [&] {
        QVERIFY(c.options.isVisible());
        QVERIFY(!c.board.isEnabled());
        QVERIFY(!c.console.isEnabled());
        checked = true;
        c.options.Command4->click(); // "OK"
    });
    c.press("Command4");
    QVERIFY(checked);
    QVERIFY(c.board.isEnabled());
    QVERIFY(c.console.isEnabled());
    // Retries because the strip may need some event loop turns to show the name; the whole canvas
    // is compared with one drawn for that text.
    QTRY_COMPARE(c.board.ChimeiCtl()->canvas(), stripShowing(*c.board.ChimeiCtl(), QStringLiteral("停留所2")));
}

void tst_consolewindow::ticketPreviewDrawnAndCleared()
{
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(3));
    c.settings.chkUseSeiriPrev = 1;
    c.settings.txtSeiriPlgDir = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/plugins/simple.4SP");
    // A nonzero result means that the plug-in was accepted; without it no ticket could be drawn.
    QVERIFY(c.options.SetPlgin(c.settings.txtSeiriPlgDir) != 0);
    auto* preview = c.control<PreviewBox>("picSeirikenPrev");
    // Counts the white pixels of the buffer. A cleared preview of 220 by 93 gives all 20460, and a
    // drawn ticket gives fewer.
    auto whitePixels = [&] {
        const QImage& image = preview->buffer();
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                white += image.pixelColor(x, y) == QColor(Qt::white);
        return white;
    };
    c.keypadRouteSetting("12", "1");
    const int all = preview->buffer().width() * preview->buffer().height();
    QVERIFY(whitePixels() < all); // the ticket is drawn
    // Changing the setting does not touch the picture by itself; the data-forward press causes the
    // next presentation, and that clears it.
    c.settings.chkUseSeiriPrev = 0;
    c.press("Command2(1)");
    QCOMPARE(whitePixels(), all);  // preview off: cleared at every presentation
}

void tst_consolewindow::tapeNextStepsTheData()
{
    Console c;
    if (!c.tape.SpeechAvailable())
        QSKIP("no speech engine here");
    writeRoute(c.dir.path(), "12", numberedRoute(4));
    // The tape text lies beside the fare file and shares its route number. It must be there before
    // the route setting, which is when the tape buttons become usable.
    QFile tape(c.dir.filePath("12tp.csv"));
    QVERIFY(tape.open(QIODevice::WriteOnly));
    // The second field differs between the two lines: the entry with 0 leaves the data alone and
    // the entry with 1 steps it.
    tape.write(Cp932::fromUnicode(QStringLiteral("発車します,0,0\r\n次は停留所2です,1,0\r\n")));
    // Closing flushes the buffered bytes, so the route setting finds the complete file.
    tape.close();
    c.keypadRouteSetting("12", "1");
    QVERIFY(c.control("cmdTapeNext")->isEnabled());
    c.press("cmdTapeNext");
    QCOMPARE(int(c.route.CurrentRow), 0); // entry 1 does not step
    c.press("cmdTapeNext");
    QCOMPARE(int(c.route.CurrentRow), 1); // entry 2 steps the data forward
    c.press("cmdTapeBack");
    QCOMPARE(int(c.route.CurrentRow), 1); // back onto entry 1: no step
    c.press("cmdTapeStop");
}

void tst_consolewindow::closeNoKeepsRunning()
{
    Console c;
    bool ended = false;
    // Replaces the end of the program with a flag, so the test process lives on and can see
    // whether the end was asked for.
    c.console.setEndProgram([&] { ended = true; });
    c.answer = MessageBox::Answer::No;
    c.console.close();
    QCOMPARE(c.boxes.size(), std::size_t(1));
    QCOMPARE(c.boxes[0].text, QStringLiteral("ルヴァノを終了しますか？"));
    QCOMPARE(c.boxes[0].title, QStringLiteral("ルヴァノの終了確認"));
    QCOMPARE(c.boxes[0].buttons, MessageBox::Buttons::YesNo);
    QCOMPARE(c.boxes[0].icon, MessageBox::Icon::Question);
    QVERIFY(c.console.isVisible());
    QVERIFY(!ended);
    // Saving belongs to the answer Yes; after No the settings file must not even have been
    // created.
    QVERIFY(!QFileInfo::exists(c.dir.filePath("test.in4")));
}

void tst_consolewindow::closeYesSavesAndEnds()
{
    Console c;
    bool ended = false;
    c.console.setEndProgram([&] { ended = true; });
    // A route is set first so that the strip shows a name; the empty strip at the end then proves
    // that it was cleared.
    writeRoute(c.dir.path(), "12", numberedRoute(3));
    c.keypadRouteSetting("12", "1");
    c.control<QScrollBar>("HScroll1(1)")->setValue(1234);
    c.answer = MessageBox::Answer::Yes;
    c.console.close();
    QVERIFY(ended);
    // QFileInfo gives size 0 for a file that does not exist, so this also checks that the file was
    // written.
    QVERIFY(QFileInfo(c.dir.filePath("test.in4")).size() >= 478);
    QCOMPARE(c.board.ChimeiCtl()->canvas(), stripShowing(*c.board.ChimeiCtl(), QString()));
}

RUVANO_TEST(tst_consolewindow)
#include "tst_consolewindow.moc"
