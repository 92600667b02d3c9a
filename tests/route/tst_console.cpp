// Route entry on the keypad and the digit lists, pane switching and route setting.
#include "TestRegistry.h"

#include "ConsoleFixture.h"
#include "route/DigitWheel.h"
#include "stopname/ChimeiCtl_A.h"

#include <QApplication>
#include <QLabel>
#include <QWheelEvent>
#include <QTest>

using namespace ConsoleFixture;

namespace {

// Sets the row directly, with no mouse or key event. A row's number is its digit, so row 3 selects
// "3".
void select(DigitWheel* list, int digit)
{
    list->setCurrentRow(digit);
}

} // namespace

// Each test builds its own Console, so no route, setting or window carries over from one to the
// next. Sounds and the message box recorder are shared by the whole process. The Console
// constructor closes the sounds and installs its recorder, and its destructor removes the
// recorder.
class tst_console : public QObject {
    Q_OBJECT
private slots:
    void keypadEntry_data();
    void keypadEntry();
    void everyKeyPlaysTheKeySound();
    void listClicksPlayTheirSounds();
    void doubleClickSwitchesPanes();
    void sectionDigitsAreClamped_data();
    void sectionDigitsAreClamped();
    void listResetWithNothingSelected();
    void eachResetReadsItsOwnPane_data();
    void eachResetReadsItsOwnPane();
    void routeSettingShowsLampTestThenFares();
    void missingFileLeavesEverything();
    void clickDuringLampTestWaitsForTheRouteSetting();
    void routeSetDateFollowsTheDateChoice();
    void overflowInsideRouteSettingIsReported();
};

// Keys 0 to 9 are digits, 10 chooses the route and 11 the section. A target of -1 means that the
// next digit goes to the route, 0 that it goes to the section. In {1, 10, 1, 2} the first 1 lands
// in the section, 10 switches over, and 1 and 2 make the route "12" while the section keeps its
// "1".
void tst_console::keypadEntry_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("target");
    QTest::newRow("first digits go to the section") << QList<int>{1, 2} << "" << "12" << 0;
    QTest::newRow("route key empties and targets the route")
        << QList<int>{1, 10, 1, 2} << "12" << "1" << -1;
    QTest::newRow("sixth route digit ignored") << QList<int>{10, 1, 2, 3, 4, 5, 6} << "12345" << "" << -1;
    QTest::newRow("fourth section digit ignored") << QList<int>{11, 9, 8, 7, 6} << "" << "987" << 0;
    QTest::newRow("section key empties only the section")
        << QList<int>{10, 4, 2, 11, 3, 11, 5} << "42" << "5" << 0;
    QTest::newRow("leading zeros kept") << QList<int>{10, 0, 0, 0, 1, 2} << "00012" << "" << -1;
}

// The keys are clicked one by one on a new console, then the two labels and the target are read
// back. No reset is pressed, so no fare file is needed.
void tst_console::keypadEntry()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, route);
    QFETCH(QString, section);
    QFETCH(int, target);
    Console c;
    for (int k : keys)
        c.press(QStringLiteral("CommandButton1(%1)").arg(k));
    QCOMPARE(c.control<QLabel>("Label2(0)")->text(), route);
    QCOMPARE(c.control<QLabel>("Label2(2)")->text(), section);
    QCOMPARE(int(c.console.routeSetting().KeypadTarget), target);
}

// The nine keys cover both target keys, a digit that is ignored because the route already has
// five, and a digit for the section. An ignored digit must sound like the others.
void tst_console::everyKeyPlaysTheKeySound()
{
    Console c;
    c.settings.txtSelectSound[1] = writeSound(c.dir.path(), "key.wav");
    const QList<int> keys = {10, 1, 2, 3, 4, 5, 6, 11, 0};
    for (int k : keys) {
        // Forgets the file of the previous key. Otherwise its name would still be there and a
        // silent key would pass.
        mdlSndAPI::CloseAllSounds();
        c.press(QStringLiteral("CommandButton1(%1)").arg(k));
        QCOMPARE(mdlSndAPI::OpenSoundFile("S1"), c.settings.txtSelectSound[1]);
    }
    QCOMPARE(c.control<QLabel>("Label2(0)")->text(), QString("12345")); // the sixth digit still sounded
}

// The route lists play sound 1, the one the keypad keys play, and the section lists play sound 0.
// The two files differ in name, so the name open under "S1" tells which list answered.
void tst_console::listClicksPlayTheirSounds()
{
    Console c;
    c.settings.txtSelectSound[0] = writeSound(c.dir.path(), "route.wav");
    c.settings.txtSelectSound[1] = writeSound(c.dir.path(), "key.wav");
    auto* pane = c.control<QWidget>("Frame1(1)");
    // The keypad pane is in front at the start, and a double click on it brings the digit lists
    // forward.
    QTest::mouseDClick(pane, Qt::LeftButton, {}, QPoint(5, 150));
    QCOMPARE(c.console.FrontPane(), 0);

    auto* routeList = c.control<DigitWheel>("List2(3)");
    QTest::mouseClick(routeList->viewport(), Qt::LeftButton, {}, QPoint(4, 5));
    QCOMPARE(mdlSndAPI::OpenSoundFile("S1"), c.settings.txtSelectSound[1]);
    auto* sectionList = c.control<DigitWheel>("List3(1)");
    QTest::mouseClick(sectionList->viewport(), Qt::LeftButton, {}, QPoint(4, 5));
    QCOMPARE(mdlSndAPI::OpenSoundFile("S1"), c.settings.txtSelectSound[0]);
    QCOMPARE(sectionList->SelectedText(), QString("0"));
    // The wheel turns the digit.
    QTest::keyClick(sectionList, Qt::Key_Down);
    QCOMPARE(sectionList->SelectedText(), QString("1"));
    QTest::keyClick(sectionList, Qt::Key_Up);
    QTest::keyClick(sectionList, Qt::Key_Up);
    // The digits form a ring: from "1" the first Up gives "0" and the second wraps to "9".
    QCOMPARE(sectionList->SelectedText(), QString("9"));
    // So does the mouse wheel, one digit a notch, rolling towards the user going up.
    QWheelEvent notch(QPointF(4, 5), sectionList->mapToGlobal(QPointF(4, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the digit can be compared at once. The
    // notch wraps the other way, from "9" to "0".
    QApplication::sendEvent(sectionList->viewport(), &notch);
    QCOMPARE(sectionList->SelectedText(), QString("0"));
    QCOMPARE(mdlSndAPI::OpenSoundFile("S1"), c.settings.txtSelectSound[0]);
}

// FrontPane and EntryPaneIndex run opposite to each other: with the lists in front they are 0 and
// 1, with the keypad in front 1 and 0. Code that reads one of them must not take it for the other.
void tst_console::doubleClickSwitchesPanes()
{
    Console c;
    QCOMPARE(c.console.FrontPane(), 1); // the keypad lies in front at first
    QTest::mouseDClick(c.control<QWidget>("Frame1(1)"), Qt::LeftButton, {}, QPoint(5, 150));
    QCOMPARE(c.console.FrontPane(), 0);
    QCOMPARE(int(c.console.routeSetting().EntryPaneIndex), 1);
    QTest::mouseDClick(c.control<QWidget>("Frame1(0)"), Qt::LeftButton, {}, QPoint(5, 150));
    QCOMPARE(c.console.FrontPane(), 1);
    QCOMPARE(int(c.console.routeSetting().EntryPaneIndex), 0);
}

// Sections run from 1 to 300. "000" and an empty entry both count as 0 and are raised to 1. 301 is
// the first value cut down and 300 the last one kept.
void tst_console::sectionDigitsAreClamped_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("section");
    QTest::newRow("000 gives 1") << "000" << 1;
    QTest::newRow("nothing gives 1") << "" << 1;
    QTest::newRow("999 gives 300") << "999" << 300;
    QTest::newRow("301 gives 300") << "301" << 300;
    QTest::newRow("300 kept") << "300" << 300;
}

// A clamped section has to be set like a typed one, without a message. CurrentRow counts from 0,
// so section 300 is row 299. The fares of stop 300 reach 100 * 300 + 150 = 30150, which still fits
// a qint16.
void tst_console::sectionDigitsAreClamped()
{
    QFETCH(QString, digits);
    QFETCH(int, section);
    Console c;
    // A route long enough for every section, so that each clamped one is set.
    writeRoute(c.dir.path(), "12", numberedRoute(RouteState::MaxRows));
    c.keypadRouteSetting("12", digits);
    QCOMPARE(int(c.route.SectionNumber), section);
    QCOMPARE(int(c.route.CurrentRow), section - 1);
    QVERIFY(c.boxes.empty());
}

// With no digit chosen the route number stays empty, but the file looked for is "0.hy3". The
// section counts as 0 and is raised to 1.
void tst_console::listResetWithNothingSelected()
{
    Console c;
    writeRoute(c.dir.path(), "0", numberedRoute(3));
    c.press("Command1(0)");
    QCOMPARE(c.route.RouteNumber, QString());
    QCOMPARE(c.route.RouteFileStem, QString("0"));
    QCOMPARE(int(c.route.SectionNumber), 1);
    QCOMPARE(int(c.route.RowCount), 3);
    QVERIFY(c.boxes.empty());
}

// The list route keeps its leading zeros as the route number, "00034", although its fares come
// from "34.hy3".
void tst_console::eachResetReadsItsOwnPane_data()
{
    QTest::addColumn<int>("pane");
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("section");
    QTest::newRow("list pane") << 0 << "00034" << 2;
    QTest::newRow("keypad pane") << 1 << "12" << 3;
}

// Both panes are filled in before either reset is pressed, with different routes and sections, so
// a reset that read the other pane would give the wrong numbers. The keypad stays in front in both
// cases, which shows that the choice depends on the button and not on the front pane.
void tst_console::eachResetReadsItsOwnPane()
{
    QFETCH(int, pane);
    QFETCH(QString, route);
    QFETCH(int, section);
    Console c;
    writeRoute(c.dir.path(), "34", numberedRoute(5));
    writeRoute(c.dir.path(), "12", numberedRoute(5));
    const int listDigits[] = {0, 0, 0, 3, 4};
    for (int i = 0; i < 5; ++i)
        select(c.control<DigitWheel>(QStringLiteral("List2(%1)").arg(i)), listDigits[i]);
    select(c.control<DigitWheel>("List3(0)"), 0);
    select(c.control<DigitWheel>("List3(2)"), 2); // List3(1) left unselected: "0" + "2"
    for (int k : {10, 1, 2, 11, 3})
        c.press(QStringLiteral("CommandButton1(%1)").arg(k));
    c.press(QStringLiteral("Command1(%1)").arg(pane));
    QCOMPARE(c.route.RouteNumber, route);
    QCOMPARE(int(c.route.SectionNumber), section);
    QCOMPARE(int(c.route.CurrentRow), section - 1);
}

// The lamp test lasts only while the route setting runs, so it has to be looked at from inside the
// call.
void tst_console::routeSettingShowsLampTestThenFares()
{
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(40));
    QVERIFY(!c.control("Command2(1)")->isEnabled());
    bool lampChecked = false;
    // Must be registered before the route setting starts. Its wait moves the driven clock past
    // 1500 ms and runs this in the middle, without real time passing.
    c.onClock(1500, [&] {
        for (int k = 1; k <= 40; ++k)
            QCOMPARE(c.cell(k), Variant("8888"));
        QCOMPARE(c.board.ChimeiCtl()->canvas(), stripShowing(*c.board.ChimeiCtl(), QStringLiteral("系統設定")));
        QVERIFY(!c.control("Command2(1)")->isEnabled());
        lampChecked = true;
    });
    c.keypadRouteSetting("12", "5");
    // A failed QCOMPARE inside the callback leaves just the callback. The flag is set on its last
    // line, so this catches both a failed check there and a callback that did not run.
    QVERIFY(lampChecked);
    for (int k = 1; k <= 4; ++k)
        QCOMPARE(c.cell(k), Variant(0)); // before the section: the route setting's zeros
    // Section 5 reads stop 5, whose column k holds 100 * 5 + k: cell 5 shows 505 and cell 40 shows
    // 540.
    for (int k = 5; k <= 40; ++k)
        QCOMPARE(c.cell(k), Variant(500 + k));
    for (const char* name : {"Command2(0)", "Command2(1)", "Check1"})
        QVERIFY(c.control(name)->isEnabled());
    QTRY_COMPARE(c.board.ChimeiCtl()->canvas(), stripShowing(*c.board.ChimeiCtl(), QStringLiteral("停留所5")));
}

// A good route is set first, so there is something to lose when route 77 finds no file. One
// message appears, and the cells, the step button and the current row stay as they were.
void tst_console::missingFileLeavesEverything()
{
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(10));
    c.keypadRouteSetting("12", "2");
    const std::vector<Variant> before = [&] {
        std::vector<Variant> cells;
        for (int k = 1; k <= 40; ++k)
            cells.push_back(c.cell(k));
        return cells;
    }();
    c.keypadRouteSetting("77", "1");
    QCOMPARE(c.boxes.size(), std::size_t(1));
    QCOMPARE(c.boxes[0].text, QStringLiteral("指定した系統のデータがありません..."));
    // Cells count from 1 and the saved vector from 0, hence k - 1.
    for (int k = 1; k <= 40; ++k)
        QCOMPARE(c.cell(k), before[std::size_t(k - 1)]);
    QVERIFY(c.control("Command2(1)")->isEnabled());
    QCOMPARE(int(c.route.CurrentRow), 1);
}

// The first route setting is needed to enable Command2(1), because click() does nothing on a
// disabled button. Ten stops leave room for a step beyond section 3.
void tst_console::clickDuringLampTestWaitsForTheRouteSetting()
{
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(10));
    writeRoute(c.dir.path(), "13", numberedRoute(10));
    c.settings.txtSelectSound[7] = writeSound(c.dir.path(), "step.wav");
    c.keypadRouteSetting("12", "1");
    // During the second lamp test a step and a third reset are clicked; both wait.
    bool clicked = false;
    c.onClock(500, [&] {
        c.press("Command2(1)");
        c.press("Command1(1)");
        // Row 2 is section 3, already chosen while the cells still show the lamp test. A step run
        // at once would have made it 3.
        QCOMPARE(int(c.route.CurrentRow), 2); // nothing ran in the middle
        QCOMPARE(c.cell(3), Variant("8888"));
        clicked = true;
    });
    c.keypadRouteSetting("13", "3");
    QVERIFY(clicked);
    // The step moves to row 3 and the waiting reset brings back row 2, so the row alone can't show
    // that the step ran. Its sound can.
    QCOMPARE(mdlSndAPI::OpenSoundFile("S2"), c.settings.txtSelectSound[7]);
    // The step ran after the route setting, then the waiting reset set section 3 again.
    QCOMPARE(int(c.route.CurrentRow), 2);
    QCOMPARE(c.cell(3), Variant(303));
    QVERIFY(c.boxes.empty());
}

// Choice 2 takes the text of Label10 as it stands, and choice 1 takes today's date as
// month-day-year. The route is set again after the change, as the date is recorded by a route
// setting.
void tst_console::routeSetDateFollowsTheDateChoice()
{
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(3));
    c.settings.Label10 = QStringLiteral("2009/02/03");
    c.settings.setOption4(2, true);
    c.keypadRouteSetting("12", "1");
    QCOMPARE(c.console.routeSetting().RouteSetDate, QStringLiteral("2009/02/03"));
    c.settings.setOption4(1, true);
    c.keypadRouteSetting("12", "1");
    QCOMPARE(c.console.routeSetting().RouteSetDate, QDate::currentDate().toString("MM-dd-yyyy"));
}

// With Check2 on the fares are doubled: column 9 of stop 1 holds 109 and shows 218. Column 10
// would give 40000, above the 32767 a qint16 can hold, so the setting stops there with a message.
void tst_console::overflowInsideRouteSettingIsReported()
{
    Console c;
    std::vector<Stop> stops = numberedRoute(3);
    // Stops count from 0 here and columns from 1, so this is column 10 of stop 1.
    stops[0].columns[10] = 20000;
    writeRoute(c.dir.path(), "12", stops);
    c.control("Check2")->setChecked(true);
    c.keypadRouteSetting("12", "1");
    QCOMPARE(c.boxes.size(), std::size_t(1));
    QCOMPARE(c.boxes[0].text, QStringLiteral("オーバーフローしました。"));
    QCOMPARE(c.cell(9), Variant(218)); // written before the failure
    QCOMPARE(c.cell(11), Variant(0));  // the route setting ended at cell 10
}

RUVANO_TEST(tst_console)
#include "tst_console.moc"
