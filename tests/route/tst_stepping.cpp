// Stepping along a set route, the presentation of a row and display clear.
#include "TestRegistry.h"

#include "ConsoleFixture.h"
#include "route/Presentation.h"
#include "route/Stepping.h"
#include "sound/Tape.h"
#include "stopname/ChimeiCtl_A.h"

#include <QGroupBox>
#include <QTest>
#include <limits>

using namespace ConsoleFixture;

// Drives a simulated console through a set route and checks the row, fare cells and sound that
// come out. Most tests write a numbered route file, set it through the keypad, press the step
// buttons Command2(0) for back and Command2(1) for forward, then read the cells. The file has to
// exist before the keypad setting, and options are read again at the next step. Row r of a
// numbered route holds 100 * r + k in column k, so cell 1 reads 201 on the second row, where
// CurrentRow is 1. Two checks call Presentation and Stepping directly, without pressing a button.
class tst_stepping : public QObject {
    Q_OBJECT
private slots:
    void stepsStopAtBothEnds();
    void sectionLimitsTheFareCells_data();
    void sectionLimitsTheFareCells();
    void lateNightDoubles_data();
    void lateNightDoubles();
    void lateNightOverflowWhileStepping();
    void informationDigitOverridesAFare();
    void informationDigitsWithoutSelection();
    void soundByDataColumn_data();
    void soundByDataColumn();
    void displayClearAndRelease();
};

void tst_stepping::stepsStopAtBothEnds()
{
    Console c;
    c.settings.txtSelectSound[7] = writeSound(c.dir.path(), "step.wav");
    writeRoute(c.dir.path(), "12", numberedRoute(3));
    c.keypadRouteSetting("12", "1");
    // Closing the sounds first means that a file found open afterwards was opened by the press
    // under test, not by setting the route.
    mdlSndAPI::CloseAllSounds();
    c.press("Command2(0)");
    QCOMPARE(int(c.route.CurrentRow), 0);
    QCOMPARE(mdlSndAPI::OpenSoundFile("S2"), QString()); // not even the sound

    c.press("Command2(1)");
    c.press("Command2(1)");
    // Two steps from row 0 reach the last of three rows, so the third press below must leave both
    // the row and the sound alone.
    QCOMPARE(int(c.route.CurrentRow), 2);
    QCOMPARE(c.cell(1), Variant(301));
    QCOMPARE(mdlSndAPI::OpenSoundFile("S2"), c.settings.txtSelectSound[7]);
    mdlSndAPI::CloseAllSounds();
    c.press("Command2(1)");
    QCOMPARE(int(c.route.CurrentRow), 2);
    QCOMPARE(mdlSndAPI::OpenSoundFile("S2"), QString());
    c.press("Command2(0)");
    QCOMPARE(c.cell(1), Variant(201));
}

void tst_stepping::sectionLimitsTheFareCells_data()
{
    QTest::addColumn<int>("section");
    QTest::newRow("section 5") << 5;
    // With section 45, all 40 cells lie before the section and show 0, although the rows
    // themselves hold fares.
    QTest::newRow("section 45") << 45;
}

void tst_stepping::sectionLimitsTheFareCells()
{
    QFETCH(int, section);
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(50));
    c.keypadRouteSetting("12", QString::number(section));
    for (int step = 0; step < 3; ++step) {
        // CurrentRow counts from 0 and the numbered fares from 1. Section 5 starts at CurrentRow
        // 4, so cell 5 shows 505 and cells 1 to 4 show 0.
        const int row = c.route.CurrentRow + 1;
        for (int k = 1; k <= 40; ++k)
            QCOMPARE(c.cell(k), k < section ? Variant(0) : Variant(100 * row + k));
        c.press("Command2(1)");
    }
    // The start is section - 1 and three steps follow, which gives section + 2. For section 45
    // that is 47, still inside the 50 rows.
    QTRY_COMPARE(int(c.route.CurrentRow), section + 2);
}

void tst_stepping::lateNightDoubles_data()
{
    QTest::addColumn<int>("fare");
    QTest::addColumn<int>("shown");
    QTest::newRow("210 doubled") << 210 << 420;
    // Only -1 and 0 are exempt from doubling; other negative values such as -5 are doubled like a
    // fare.
    QTest::newRow("-1 kept") << -1 << -1;
    QTest::newRow("0 kept") << 0 << 0;
    QTest::newRow("largest that fits") << 16383 << 32766;
    QTest::newRow("negative doubled") << -5 << -10;
}

void tst_stepping::lateNightDoubles()
{
    QFETCH(int, fare);
    QFETCH(int, shown);
    Console c;
    std::vector<Stop> stops = numberedRoute(3);
    // The second row carries the fare because the first step after the switch is the one that
    // presents it.
    stops[1].columns[7] = qint16(fare);
    writeRoute(c.dir.path(), "12", stops);
    c.keypadRouteSetting("12", "1");
    c.control("Check2")->setChecked(true);
    QCOMPARE(c.cell(7), Variant(107)); // the switch waits for the next presentation
    c.press("Command2(1)");
    QCOMPARE(c.cell(7), Variant(shown));
}

void tst_stepping::lateNightOverflowWhileStepping()
{
    // A step shows the whole doubled fare and reports nothing.
    QCOMPARE(Presentation::LateNightFare(20000, true, Presentation::FareOverflow::ShowFullFare), 40000);
    QCOMPARE(Presentation::LateNightFare(-20000, true, Presentation::FareOverflow::ShowFullFare), -40000);
    // 16384 doubled is 32768, one more than a qint16 holds, so Report throws; 16383 gives 32766
    // and still fits.
    QVERIFY_THROWS_EXCEPTION(Presentation::OverflowError,
                             Presentation::LateNightFare(16384, true, Presentation::FareOverflow::Report));
    Console c;
    std::vector<Stop> stops = numberedRoute(3);
    stops[1].columns[2] = 20000;
    writeRoute(c.dir.path(), "12", stops);
    c.keypadRouteSetting("12", "1");
    c.control("Check2")->setChecked(true);
    c.press("Command2(1)");
    // The cell takes a value beyond the qint16 range of the file's columns, and the next cell
    // shows that the rest of the row is still presented.
    QCOMPARE(c.cell(2), Variant(40000));
    QCOMPARE(c.cell(3), Variant(2 * 203));
    QVERIFY(c.boxes.empty());
}

void tst_stepping::informationDigitOverridesAFare()
{
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(3));
    // The first four switches turn on the row number, ticket number, entered route and data
    // column. The fifth makes the row number count from 0.
    c.settings.Check3 = {1, 1, 1, 1, 0};
    // The selections count from 0, so 0 means cell 1 and 149 means column 150. On the second row
    // that column holds 200 + 150 = 350.
    c.settings.Combo4 = {0, 4, 9, 19, 149}; // cells 1, 5, 10, 20; column 150
    // The leading zeros still find route 12, and they must survive into cell 10, which shows the
    // text as typed.
    c.keypadRouteSetting("00012", "1");
    c.control("Check2")->setChecked(true);
    c.press("Command2(1)");
    QCOMPARE(c.cell(1), Variant(2));            // the row number
    QCOMPARE(c.cell(5), Variant(2));            // the ticket number
    QCOMPARE(c.cell(10), Variant("00012"));     // the route as entered
    QCOMPARE(c.cell(20), Variant(350));         // column 150, not doubled
    QCOMPARE(c.cell(6), Variant(2 * 206));      // the fares around them, doubled
    c.settings.Check3[4] = 1;                   // count from 0
    c.press("Command2(0)");
    // The step back reaches the first row, which is 0 when counting from 0 and would be 1
    // otherwise.
    QCOMPARE(c.cell(1), Variant(0));
}

void tst_stepping::informationDigitsWithoutSelection()
{
    OptionSettings s;
    s.Check3 = {1, 0, 0, 1, 0};
    // A selection of -1 means nothing is chosen. As a cell it becomes -1 + 1 = 0, the spare cell;
    // as the data column it leaves nothing to write, even though a cell is chosen for it.
    s.Combo4 = {-1, 0, 0, 3, -1};
    const Stop stop = numberedStop(4);
    FareRow row;
    row.Columns = stop.columns;
    const std::vector<Presentation::CellWrite> writes = Presentation::InformationDigits(s, row, 4, "1");
    QCOMPARE(writes.size(), std::size_t(1)); // the data digit without a column writes nothing
    QCOMPARE(writes[0].cell, 0);             // the hidden spare cell
    s.Combo1 = -1;
    s.setOption2(1, true);
    // Sound by data column is switched on but no column is chosen, so there is no sound file to
    // name.
    QCOMPARE(Stepping::SoundFor(s, row), QString());
}

void tst_stepping::soundByDataColumn_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("sound");
    QTest::newRow("1") << 1 << 8;
    QTest::newRow("2") << 2 << 9;
    QTest::newRow("3") << 3 << 10;
    QTest::newRow("4: none") << 4 << -1;
    QTest::newRow("0: none") << 0 << -1;
}

void tst_stepping::soundByDataColumn()
{
    QFETCH(int, value);
    QFETCH(int, sound);
    Console c;
    // Sound 7, the ordinary step sound, is given a file too, so a value of 0 or 4 that fell back
    // to it would be noticed.
    for (int i : {7, 8, 9, 10})
        c.settings.txtSelectSound[i] = writeSound(c.dir.path(), QStringLiteral("s%1.wav").arg(i));
    c.settings.setOption2(1, true);
    // Index 149 picks column 150, where the values 1 to 3 select sounds 8 to 10.
    c.settings.Combo1 = 149;
    std::vector<Stop> stops = numberedRoute(3);
    stops[1].columns[150] = qint16(value);
    writeRoute(c.dir.path(), "12", stops);
    c.keypadRouteSetting("12", "1");
    mdlSndAPI::CloseAllSounds();
    c.press("Command2(1)");
    QCOMPARE(mdlSndAPI::OpenSoundFile("S2"), sound < 0 ? QString() : c.settings.txtSelectSound[sound]);
    // The step itself goes through whether or not the value selects a sound.
    QCOMPARE(c.cell(4), Variant(204));
}

void tst_stepping::displayClearAndRelease()
{
    Console c;
    writeRoute(c.dir.path(), "12", numberedRoute(5));
    c.keypadRouteSetting("12", "2");
    auto* clear = c.control("Check1");
    clear->click();
    QVERIFY(clear->isChecked());
    // Cleared cells hold an empty string, not the 0 that a step writes before the section.
    for (int k = 1; k <= 40; ++k)
        QCOMPARE(c.cell(k), Variant(QString()));
    for (const char* name : {"Frame1(0)", "Frame1(1)", "Command2(0)", "Command2(1)", "grpQ_Tape", "Frame6"})
        QVERIFY2(!c.control<QWidget>(name)->isEnabled(), name);
    QVERIFY(c.control("Option4(1)")->isEnabled());
    c.press("Command2(1)"); // disabled: nothing happens
    QCOMPARE(int(c.route.CurrentRow), 1);

    clear->click();
    QVERIFY(!clear->isChecked());
    for (const char* name : {"Frame1(0)", "Frame1(1)", "Command2(0)", "Command2(1)", "Frame6"})
        QVERIFY2(c.control<QWidget>(name)->isEnabled(), name);
    // Release does not simply enable the tape group: it comes back only if speech is available on
    // the machine running the test.
    QCOMPARE(c.control<QGroupBox>("grpQ_Tape")->isEnabled(), c.tape.SpeechAvailable());
    QCOMPARE(c.cell(1), Variant(QString())); // before the section: blank since the clear
    // Release presents the current row again from the section on. The section is 2, so cell 2
    // regains 202 while cell 1 is left as the clear made it.
    QCOMPARE(c.cell(2), Variant(202));
}

RUVANO_TEST(tst_stepping)
#include "tst_stepping.moc"
