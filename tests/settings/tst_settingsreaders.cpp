// What the rules read through the record's accessors: each names the control the
// dialog sets, so a wrong index shows here as the wrong file or cell.
#include "TestRegistry.h"

#include "settings/OptionSettings.h"

#include <QTest>

namespace {

// Every sound slot filled with a name that says which one it is.
OptionSettings withNamedSounds()
{
    // Slot i holds "soundi", so the number in an expected name is the index of the slot that must
    // have been read.
    OptionSettings s;
    for (std::size_t i = 0; i < s.txtSelectSound.size(); ++i)
        s.txtSelectSound[i] = QStringLiteral("sound%1").arg(i);
    return s;
}

} // namespace

class tst_settingsreaders : public QObject {
    Q_OBJECT

private slots:
    void stepSound_data()
    {
        QTest::addColumn<bool>("byColumn");
        QTest::addColumn<int>("combo1");
        QTest::addColumn<int>("value");
        // Combo1 counts from zero and the column from one: 0 gives column 1 and 149 gives column
        // 150.
        QTest::addColumn<int>("column");  // -1: the fixed sound
        QTest::addColumn<QString>("sound");
        // Combo1 is 5 and the value 1 here, yet neither may count: the fixed sound comes from slot
        // 7 and no column is reported.
        QTest::newRow("fixed sound") << false << 5 << 1 << -1 << QStringLiteral("sound7");
        QTest::newRow("column value 1") << true << 0 << 1 << 1 << QStringLiteral("sound8");
        QTest::newRow("column value 3") << true << 149 << 3 << 150 << QStringLiteral("sound10");
        // Values 1 to 3 select slots 8 to 10, that is 7 + value. Value 0 must give an empty name
        // and not fall onto slot 7, the fixed sound; 4 is past the last slot of the range.
        QTest::newRow("column value 0") << true << 4 << 0 << 5 << QString();
        QTest::newRow("column value 4") << true << 4 << 4 << 5 << QString();
    }
    void stepSound()
    {
        QFETCH(bool, byColumn);
        QFETCH(int, combo1);
        QFETCH(int, value);
        QFETCH(int, column);
        QFETCH(QString, sound);
        OptionSettings s = withNamedSounds();
        // Members 0 and 1 of Option2 decide between the fixed sound and the column; members 2 and
        // 3 form a separate group, used by announcementSound.
        s.setOption2(byColumn ? 1 : 0, true);
        s.Combo1 = std::int16_t(combo1);
        const std::optional<int> chosen = s.stepSoundColumn();
        QCOMPARE(chosen.value_or(-1), column);
        // An empty optional means the fixed sound applies, so the reader to call is picked from
        // the record's own answer and not from byColumn.
        QCOMPARE(chosen ? s.stepSoundForValue(value) : s.fixedStepSound(), sound);
    }

    void announcementSound_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("flag");
        // The fixed sound is slot 3 and flags 1 to 3 select slots 4 to 6, that is 3 + flag. Flags
        // 0 and 4 lie outside and give an empty name.
        QTest::addColumn<QString>("sound");
        QTest::newRow("fixed sound") << true << 2 << QStringLiteral("sound3");
        QTest::newRow("flag 1") << false << 1 << QStringLiteral("sound4");
        QTest::newRow("flag 3") << false << 3 << QStringLiteral("sound6");
        QTest::newRow("flag 0") << false << 0 << QString();
        QTest::newRow("flag 4") << false << 4 << QString();
    }
    void announcementSound()
    {
        QFETCH(bool, fixed);
        QFETCH(int, flag);
        QFETCH(QString, sound);
        OptionSettings s = withNamedSounds();
        s.setOption2(fixed ? 2 : 3, true);
        QCOMPARE(s.announcementSoundFixed(), fixed);
        QCOMPARE(fixed ? s.fixedAnnouncementSound() : s.announcementSoundForFlag(flag), sound);
    }

    void userPanel_data()
    {
        QTest::addColumn<bool>("eachOnItsOwn");   // Option3(1)
        QTest::addColumn<int>("userMember");      // the member chosen in its pair
        // Indexed by the state passed to usesUserPanel. Members 6, 2 and 5 of Option3 switch on
        // states 0, 1 and 2 in that order.
        QTest::addColumn<QList<bool>>("uses");    // OFF, ON1, ON2
        // Member 6 is chosen here as well, but with Option3(0) on it has no effect: the shared
        // choice overrides the three separate ones.
        QTest::newRow("built-in for all") << false << 6 << QList<bool>{false, false, false};
        QTest::newRow("OFF user picture") << true << 6 << QList<bool>{true, false, false};
        QTest::newRow("ON1 user picture") << true << 2 << QList<bool>{false, true, false};
        QTest::newRow("ON2 user picture") << true << 5 << QList<bool>{false, false, true};
    }
    void userPanel()
    {
        QFETCH(bool, eachOnItsOwn);
        QFETCH(int, userMember);
        QFETCH(QList<bool>, uses);
        OptionSettings s;
        s.setOption3(userMember, true);
        s.setOption3(eachOnItsOwn ? 1 : 0, true);
        // All three states are asked, so a member wired to the wrong state shows twice: once where
        // it is missing and once where it appears.
        for (int state = 0; state < 3; ++state)
            QCOMPARE(s.usesUserPanel(state), uses[state]);
    }

    void informationDigits_data()
    {
        // The enumerator travels through the table as an int and is cast back when
        // informationDigit is called.
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("check");   // its Check3 index
        QTest::addColumn<int>("combo");   // its Combo4 index
        QTest::newRow("position") << int(OptionSettings::InformationDigit::Position) << 0 << 0;
        QTest::newRow("ticket number") << int(OptionSettings::InformationDigit::TicketNumber) << 1 << 1;
        QTest::newRow("route number") << int(OptionSettings::InformationDigit::RouteNumber) << 2 << 2;
        QTest::newRow("data column") << int(OptionSettings::InformationDigit::DataColumn) << 3 << 3;
    }
    void informationDigits()
    {
        QFETCH(int, digit);
        QFETCH(int, check);
        QFETCH(int, combo);
        OptionSettings s;
        // Only the digit under test gets its check and cell. A reader using another digit's index
        // would find both still at 0, their default, and fail.
        s.Check3[std::size_t(check)] = 1;
        s.Combo4[std::size_t(combo)] = 11;
        // Index 4 belongs to none of the four digits: Combo4[4] gives the data column, counted
        // from one (149 becomes 150), and Check3[4] the counting from zero.
        s.Combo4[4] = 149;
        s.Check3[4] = 1;
        const OptionSettings::InformationCell place = s.informationDigit(OptionSettings::InformationDigit(digit));
        QVERIFY(place.shown);
        // The list index 11 counts from zero and the cell from one, hence 12.
        QCOMPARE(place.cell, 12);
        QCOMPARE(s.informationColumn(), 150);
        QVERIFY(s.positionCountsFromZero());
    }

    void ticketDate_data()
    {
        QTest::addColumn<int>("option4");
        QTest::addColumn<int>("date");
        QTest::newRow("today") << 0 << int(OptionSettings::TicketDate::Today);
        QTest::newRow("route setting day") << 1 << int(OptionSettings::TicketDate::RouteSetDay);
        QTest::newRow("fixed") << 2 << int(OptionSettings::TicketDate::Fixed);
    }
    void ticketDate()
    {
        QFETCH(int, option4);
        QFETCH(int, date);
        OptionSettings s;
        // Member 0 is on by default, so the first row chooses what is already chosen; rows 1 and 2
        // move the choice, and the date kind must follow.
        s.setOption4(option4, true);
        QCOMPARE(int(s.ticketDate()), date);
    }
};

RUVANO_TEST(tst_settingsreaders)
#include "tst_settingsreaders.moc"
