/*
 * Checks the starting values of an OptionSettings record and how its option members behave as
 * exclusive groups. A table of member-function pointers, looked up by control name, lets the same
 * test code drive any of the five controls, and addGroupRows supplies both group tests with
 * identical rows. A group test first moves the neighbouring groups off their defaults and takes a
 * snapshot of them, then changes its own group and compares both sides. The record is built afresh
 * for each row, so nothing carries over between rows.
 */
#include "TestRegistry.h"

#include "settings/OptionSettings.h"

#include <QDate>
#include <QTest>
#include <map>
#include <stdexcept>
#include <tuple>

namespace {

// One exclusive-choice control of the record: its reader, its setter and its size.
struct Choice {
    // Called as (settings.*choice.get)(i). It has to be a const member function because membersOf
    // and outside take the record by const reference.
    bool (OptionSettings::*get)(int) const;
    void (OptionSettings::*set)(int, bool);
    // Valid indexes run from 0 to size - 1. Too large a size makes membersOf and outside throw, as
    // the accessors refuse an unknown index; too small a size leaves members unwatched.
    int size;
};

const std::map<QString, Choice>& choices()
{
    // Built on the first call and kept until the program ends, so the references the tests take
    // from it stay valid. The tests look names up with at(), which throws for a control that is
    // not listed here.
    static const std::map<QString, Choice> all = {
        {QStringLiteral("Option3"), {&OptionSettings::Option3, &OptionSettings::setOption3, 8}},
        {QStringLiteral("Option6"), {&OptionSettings::Option6, &OptionSettings::setOption6, 2}},
        {QStringLiteral("Option2"), {&OptionSettings::Option2, &OptionSettings::setOption2, 4}},
        {QStringLiteral("Option7"), {&OptionSettings::Option7, &OptionSettings::setOption7, 2}},
        {QStringLiteral("Option4"), {&OptionSettings::Option4, &OptionSettings::setOption4, 3}},
    };
    return all;
}

// Returns a copy of the states in index order, so a snapshot taken before a setter call can be
// compared with one taken after it.
QList<bool> membersOf(const OptionSettings& settings, const Choice& choice)
{
    QList<bool> members;
    for (int i = 0; i < choice.size; ++i)
        members.append((settings.*choice.get)(i));
    return members;
}

// Every member of the control outside group, as it is now.
QList<bool> outside(const OptionSettings& settings, const Choice& choice, const QList<int>& group)
{
    // Values are kept by position, without their indexes, so two results are comparable only when
    // both were taken with the same group. For Option3 and {0, 1} the list holds members 2 to 7.
    QList<bool> rest;
    for (int i = 0; i < choice.size; ++i) {
        if (!group.contains(i))
            rest.append((settings.*choice.get)(i));
    }
    return rest;
}

// The exclusive groups: the control, its members in order, and the members of the
// other groups of the same control.
void addGroupRows()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QList<int>>("group");
    // Lists just the member of each neighbouring group that starts off. For Option3 and {0, 1}
    // these are 6, 2 and 5, because 7, 3 and 4 start on; setting them therefore changes all three
    // groups.
    QTest::addColumn<QList<int>>("others");
    QTest::newRow("A Option3(0,1)") << QStringLiteral("Option3") << QList<int>{0, 1} << QList<int>{6, 2, 5};
    QTest::newRow("B Option3(7,6)") << QStringLiteral("Option3") << QList<int>{7, 6} << QList<int>{1, 2, 5};
    QTest::newRow("C Option3(3,2)") << QStringLiteral("Option3") << QList<int>{3, 2} << QList<int>{1, 6, 5};
    QTest::newRow("D Option3(4,5)") << QStringLiteral("Option3") << QList<int>{4, 5} << QList<int>{1, 6, 2};
    QTest::newRow("E Option6(0,1)") << QStringLiteral("Option6") << QList<int>{0, 1} << QList<int>{};
    QTest::newRow("F Option2(0,1)") << QStringLiteral("Option2") << QList<int>{0, 1} << QList<int>{3};
    QTest::newRow("G Option7(0,1)") << QStringLiteral("Option7") << QList<int>{0, 1} << QList<int>{};
    QTest::newRow("H Option2(2,3)") << QStringLiteral("Option2") << QList<int>{2, 3} << QList<int>{1};
    // The one group of three. Only here does the order of the list matter when a choice is passed
    // on, since in a pair the next member is simply the other one.
    QTest::newRow("I Option4(0,1,2)") << QStringLiteral("Option4") << QList<int>{0, 1, 2} << QList<int>{};
}

// These overloads wrap the actual and the expected value alike, so both columns of a defaults row
// hold the same type. That is why the expected numbers are written as std::int16_t(1) and not as
// plain literals.
QVariant v(std::int16_t value) { return QVariant::fromValue(value); }
QVariant v(OleColor value) { return QVariant::fromValue(value); }
QVariant v(bool value) { return QVariant(value); }
QVariant v(const QString& value) { return QVariant(value); }

} // namespace

class TestOptionSettings : public QObject {
    Q_OBJECT
private slots:
    void defaults_data()
    {
        QTest::addColumn<QVariant>("actual");
        QTest::addColumn<QVariant>("expected");
        // One record serves the whole table. The rows hold QVariant copies, so they outlive it.
        const OptionSettings s;
        const QString none;
        const auto row = [](const char* name, const QVariant& actual, const QVariant& expected) {
            QTest::newRow(name) << actual << expected;
        };
        row("Text2(0)", v(s.Text2[0]), v(none));
        row("Text2(1)", v(s.Text2[1]), v(none));
        row("Check1", v(s.Check1), v(std::int16_t(1)));
        row("Command5(0)", v(s.Command5[0]), v(RGB(0, 128, 0)));
        row("Command5(1)", v(s.Command5[1]), v(RGB(0, 192, 0)));
        row("Command5(2)", v(s.Command5[2]), v(RGB(0, 192, 0)));
        row("Combo2", v(s.Combo2), v(std::int16_t(0)));
        row("Check2", v(s.Check2), v(std::int16_t(0)));
        // The Option3 rows follow the pairs 0/1, 7/6, 3/2 and 4/5: one member of each pair starts
        // on and its partner off.
        row("Option3(0)", v(s.Option3(0)), v(true));
        row("Option3(1)", v(s.Option3(1)), v(false));
        row("Option3(7)", v(s.Option3(7)), v(true));
        row("Option3(6)", v(s.Option3(6)), v(false));
        row("Option3(3)", v(s.Option3(3)), v(true));
        row("Option3(2)", v(s.Option3(2)), v(false));
        row("Option3(4)", v(s.Option3(4)), v(true));
        row("Option3(5)", v(s.Option3(5)), v(false));
        row("txtSelectPanel(0)", v(s.txtSelectPanel[0]), v(none));
        row("txtSelectPanel(1)", v(s.txtSelectPanel[1]), v(none));
        row("txtSelectPanel(2)", v(s.txtSelectPanel[2]), v(none));
        row("Command8(0)", v(s.Command8[0]), v(RGB(128, 128, 128)));
        row("Command8(1)", v(s.Command8[1]), v(RGB(150, 150, 150)));
        row("Command8(2)", v(s.Command8[2]), v(RGB(248, 210, 114)));
        for (const int i : {0, 1, 2, 3, 4}) {
            // addRow formats its name like printf, which newRow does not; the index has to be part
            // of the name to tell the rows apart.
            QTest::addRow("Check3(%d)", i) << v(s.Check3[std::size_t(i)]) << v(std::int16_t(0));
            QTest::addRow("Combo4(%d)", i) << v(s.Combo4[std::size_t(i)]) << v(std::int16_t(0));
        }
        row("Command9(0)", v(s.Command9[0]), v(RGB(128, 128, 128)));
        row("Command9(1)", v(s.Command9[1]), v(RGB(255, 255, 0)));
        // Starts at -1, unlike the other Combo fields checked here, which start at 0.
        row("Combo3", v(s.Combo3), v(std::int16_t(-1)));
        row("Check4", v(s.Check4), v(std::int16_t(0)));
        for (const int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10})
            QTest::addRow("txtSelectSound(%d)", i) << v(s.txtSelectSound[std::size_t(i)]) << v(none);
        // The one group whose second listed member starts on.
        row("Option6(0)", v(s.Option6(0)), v(false));
        row("Option6(1)", v(s.Option6(1)), v(true));
        row("Option2(0)", v(s.Option2(0)), v(true));
        row("Option2(1)", v(s.Option2(1)), v(false));
        row("Combo1", v(s.Combo1), v(std::int16_t(0)));
        row("Option7(0)", v(s.Option7(0)), v(true));
        row("Option7(1)", v(s.Option7(1)), v(false));
        row("Option2(2)", v(s.Option2(2)), v(true));
        row("Option2(3)", v(s.Option2(3)), v(false));
        row("chkUseSeiriPrev", v(s.chkUseSeiriPrev), v(std::int16_t(0)));
        row("txtSeiriPlgDir", v(s.txtSeiriPlgDir), v(none));
        row("Option4(0)", v(s.Option4(0)), v(true));
        row("Option4(1)", v(s.Option4(1)), v(false));
        row("Option4(2)", v(s.Option4(2)), v(false));
    }
    void defaults()
    {
        QFETCH(QVariant, actual);
        QFETCH(QVariant, expected);
        QCOMPARE(actual, expected);
    }

    void fixedDateIsToday()
    {
        // The date is taken on both sides of the construction because midnight may fall between
        // the calls; Label10 may then match either day.
        const QString before = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        const OptionSettings settings;
        const QString after = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        QVERIFY2(settings.Label10 == before || settings.Label10 == after, qPrintable(settings.Label10));
        // The pattern yyyy/MM/dd yields 4 + 1 + 2 + 1 + 2 = 10 characters.
        QCOMPARE(settings.Label10.size(), 10);
        QCOMPARE(OptionSettings::todayText(), after);
    }

    void choosingAMemberClearsTheRest_data() { addGroupRows(); }
    void choosingAMemberClearsTheRest()
    {
        QFETCH(QString, control);
        QFETCH(QList<int>, group);
        QFETCH(QList<int>, others);
        const Choice& choice = choices().at(control);
        OptionSettings settings;
        // Move the other groups away from their defaults so that a stray change shows.
        for (int i : others)
            (settings.*choice.set)(i, true);
        // Taken after the neighbours were moved and before the tested group is touched, so it is
        // the state that must hold through the whole loop.
        const QList<bool> rest = outside(settings, choice, group);

        for (int chosen : group) {
            (settings.*choice.set)(chosen, true);
            // Exactly one member may be on after each step. Choosing 1 in Option4 must give false,
            // true, false, which also proves that the member chosen one step earlier was switched
            // off.
            for (int m : group)
                QCOMPARE((settings.*choice.get)(m), m == chosen);
            QCOMPARE(outside(settings, choice, group), rest);
        }
    }

    void clearingTheChoicePassesItOn_data() { addGroupRows(); }
    void clearingTheChoicePassesItOn()
    {
        QFETCH(QString, control);
        QFETCH(QList<int>, group);
        QFETCH(QList<int>, others);
        const Choice& choice = choices().at(control);
        OptionSettings settings;
        for (int i : others)
            (settings.*choice.set)(i, true);
        const QList<bool> rest = outside(settings, choice, group);

        // Each round chooses its own member first, so it does not depend on where the round before
        // left the choice.
        for (qsizetype at = 0; at < group.size(); ++at) {
            const int chosen = group[at];
            // The remainder wraps the last member round to the first: in Option4, clearing 0
            // selects 1, clearing 1 selects 2, and clearing 2 gives (2 + 1) % 3 = 0.
            const int next = group[(at + 1) % group.size()];
            (settings.*choice.set)(chosen, true);
            (settings.*choice.set)(chosen, false);
            for (int m : group)
                QCOMPARE((settings.*choice.get)(m), m == next);
            // Clearing a member that is not chosen changes nothing.
            const QList<bool> before = membersOf(settings, choice);
            (settings.*choice.set)(chosen, false);
            // The second clear hits a member that is already off, so the choice must stay where
            // the first clear put it and not move on again.
            QCOMPARE(membersOf(settings, choice), before);
            QCOMPARE(outside(settings, choice, group), rest);
        }
    }

    void unknownMemberIsRefused_data()
    {
        // The rows cover the first index past the end (8 of 8 members, 4 of 4) and a negative one.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("index");
        QTest::newRow("Option3(8)") << QStringLiteral("Option3") << 8;
        QTest::newRow("Option2(4)") << QStringLiteral("Option2") << 4;
        QTest::newRow("Option4(-1)") << QStringLiteral("Option4") << -1;
    }
    void unknownMemberIsRefused()
    {
        QFETCH(QString, control);
        QFETCH(int, index);
        const Choice& choice = choices().at(control);
        OptionSettings settings;
        const QList<bool> before = membersOf(settings, choice);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, (settings.*choice.set)(index, true));
        // Assigning to std::ignore uses up the returned value, as the call is made only for its
        // exception.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, std::ignore = (settings.*choice.get)(index));
        // A refused set must leave the control as it was, with no member cleared before the index
        // is rejected.
        QCOMPARE(membersOf(settings, choice), before);
    }
};

RUVANO_TEST(TestOptionSettings)
#include "tst_optionsettings.moc"
