// The editor's table below its window: what a typed text stores, tab-separated blocks,
// the stop commands with their undo, and the fare triangle.
#include "TestRegistry.h"

#include "editor/CellText.h"
#include "editor/FareAutoFill.h"
#include "editor/FareColumns.h"
#include "editor/FareTableModel.h"
#include "editor/TabBlock.h"
#include "routedata/FareCsv.h"

#include <QTest>
#include <QUndoStack>

// addColumn and QFETCH store a cell by its meta-type, so a Rule has to be known there before it
// can be a column. The macro specialises a Qt template and therefore stands at global scope, ahead
// of the first use.
Q_DECLARE_METATYPE(FareAutoFill::Rule)

namespace {

// Sets nothing but the names; the stop commands are judged by the order of names alone.
EditRows namedRows(const QStringList& names)
{
    EditRows rows(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        rows[i].fare.StopName = names[i];
    return rows;
}

// An unnamed stop yields an empty string, which is how the inserted stop shows up in the expected
// lists.
QStringList namesOf(const FareTableModel& model)
{
    QStringList names;
    for (const EditRow& r : model.rows())
        names << r.fare.StopName;
    return names;
}

// Stops with ticket numbers (0: no ticket) and distances, for the fare triangle.
EditRows ticketRoute(const QList<int>& tickets, const QList<double>& km = {})
{
    EditRows rows(tickets.size());
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        rows[i].fare.TicketNumber = std::int16_t(tickets[i]);
        // 7 marks a column as untouched. None of the expected fares is 7, so a fare that apply
        // fails to write shows up just as clearly as one written too far to the right.
        rows[i].fare.Columns.fill(7);
        // A km list shorter than the tickets leaves the remaining stops with their default
        // distance; autoFillRefuses relies on this to get a stop without one.
        if (i < km.size())
            rows[i].stop.km = km[i];
    }
    return rows;
}

QList<int> faresOf(const EditRow& row, int columns)
{
    // Index 0 of Columns is skipped: the fare for ticket k sits at index k, so the list starts
    // with ticket 1.
    QList<int> fares;
    for (int k = 1; k <= columns; ++k)
        fares << row.fare.Columns[k];
    return fares;
}

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once per
// row. Tests that need a model build their own undo stack and model, so no test depends on what
// another one left behind.
class TestEditorModel : public QObject {
    Q_OBJECT
private slots:
    void numberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stored");
        // In refused rows the value is only filler; numberText compares it just when a number is
        // expected.
        QTest::addColumn<int>("value");
        QTest::newRow("empty is 0") << "" << true << 0;
        QTest::newRow("spaces around") << " 230 " << true << 230;
        QTest::newRow("marker") << "-1" << true << -1;
        QTest::newRow("lowest") << "-32768" << true << -32768;
        QTest::newRow("highest") << "32767" << true << 32767;
        QTest::newRow("one above") << "32768" << false << 0;
        QTest::newRow("one below") << "-32769" << false << 0;
        // Twenty digits do not fit a 64-bit integer either, so this must be refused even where a
        // range check on a parsed number would never be reached.
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << false << 0;
        QTest::newRow("yen sign") << "230円" << false << 0;
        QTest::newRow("decimal") << "2.5" << false << 0;
        QTest::newRow("minus alone") << "-" << false << 0;
    }
    void numberText()
    {
        QFETCH(QString, text);
        QFETCH(bool, stored);
        QFETCH(int, value);
        const auto result = CellText::toNumber(text);
        // QCOMPARE leaves the function on a mismatch, so the std::get calls below always ask for
        // the alternative that is really held.
        QCOMPARE(std::holds_alternative<std::int16_t>(result), stored);
        if (stored)
            QCOMPARE(int(std::get<std::int16_t>(result)), value);
        else
            QVERIFY(!std::get<CellText::Refused>(result).reason.isEmpty());
    }

    void tabBlock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("block");
        QTest::newRow("spreadsheet rows") << "a\t1\r\nb\t2\r\n" << QList<QStringList>{{"a", "1"}, {"b", "2"}};
        // A missing final line end does not lose the last row, and a short row stays short instead
        // of being padded to the width of the first.
        QTest::newRow("no final line end") << "a\t1\nb" << QList<QStringList>{{"a", "1"}, {"b"}};
        QTest::newRow("empty cells kept") << "\t\t3\n" << QList<QStringList>{{"", "", "3"}};
        // A tab separates cells, so one right before the line end still opens a last, empty cell.
        QTest::newRow("trailing empty cell") << "x\t\n" << QList<QStringList>{{"x", ""}};
        QTest::newRow("quoted tab, line end and quote")
            << "\"a\tb\"\t\"c\nd\"\t\"say \"\"hi\"\"\"\n" << QList<QStringList>{{"a\tb", "c\nd", "say \"hi\""}};
        // A quote has its special meaning only at the start of a cell; here it follows the 5 and
        // is kept as typed.
        QTest::newRow("quote inside a cell is text") << "5\"\t6\n" << QList<QStringList>{{"5\"", "6"}};
        // Empty text is a block without rows, not one row holding an empty cell.
        QTest::newRow("nothing") << "" << QList<QStringList>{};
    }
    void tabBlock()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, block);
        QCOMPARE(TabBlock::fromText(text), block);
        // What the editor puts on the clipboard reads back as the same block.
        QCOMPARE(TabBlock::fromText(TabBlock::toText(block)), block);
    }

    // The spreadsheet form has the editor's columns in the editor's order, so that a
    // block copied from it lands where it belongs.
    void columnsAreTheSpreadsheetFormsFields()
    {
        QUndoStack undo;
        FareTableModel model(undo);
        const QStringList fields = FareCsv::headerNames();
        // Comes before the loop because fields is indexed by the model's column numbers.
        QCOMPARE(fields.size(), model.columnCount());
        for (int c = 0; c < model.columnCount(); ++c) {
            const QString title = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            // From FirstData on, the editor's title is a bare number and the form puts 列 before
            // it: title "3" matches the field 列3.
            QCOMPARE(fields[c], c < FareColumns::FirstData ? title : QStringLiteral("列") + title);
        }
    }

    void headerRow_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("the whole header") << FareCsv::headerNames() << 0;
        QTest::newRow("times and place") << QStringList{"到着", "発車", "緯度", "経度"} << int(FareColumns::Arrival);
        // A header may begin at any column, and spaces around a name are ignored; the result is
        // the column of the first cell.
        QTest::newRow("fare columns") << QStringList{"列3", " 列4 "} << FareColumns::ofData(3);
        QTest::newRow("a gap") << QStringList{"列3", "列5"} << -1;
        QTest::newRow("out of order") << QStringList{"発車", "到着"} << -1;
        QTest::newRow("data") << QStringList{"駅前", "1", "170"} << -1;
        // Bare numbers cannot be told from fares, so only the form with 列 counts as a header.
        QTest::newRow("numbers as the editor's titles") << QStringList{"1", "2"} << -1;
        QTest::newRow("past the last column") << QStringList{"列150", "列151"} << -1;
    }
    void headerRow()
    {
        QFETCH(QStringList, row);
        QFETCH(int, column);
        // -1 stands for "no header", as it cannot be a real column.
        QCOMPARE(TabBlock::headerColumn(row).value_or(-1), column);
    }

    void stopCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("insert before 2") << "insert" << QStringList{"A", "", "B", "C", "D"};
        QTest::newRow("remove 2..3") << "remove" << QStringList{"A", "D"};
        QTest::newRow("duplicate 2..3") << "duplicate" << QStringList{"A", "B", "C", "B", "C", "D"};
        QTest::newRow("move 2..3 up") << "up" << QStringList{"B", "C", "A", "D"};
        QTest::newRow("move 2..3 down") << "down" << QStringList{"A", "D", "B", "C"};
    }
    void stopCommands()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, after);
        QUndoStack undo;
        FareTableModel model(undo);
        const QStringList before{"A", "B", "C", "D"};
        model.reset(namedRows(before));
        bool done = false;
        // The row labels count stops from 1, the calls from 0: "2..3" is first index 1 and last
        // index 2, the stops B and C.
        if (command == "insert")
            done = model.insertStops(1, 1);
        else if (command == "remove")
            done = model.removeStops(1, 2);
        else if (command == "duplicate")
            done = model.duplicateStops(1, 2);
        else
            done = model.moveStops(1, 2, command == "up" ? -1 : 1);
        QVERIFY(done);
        QCOMPARE(namesOf(model), after);
        QCOMPARE(model.rowCount(), int(after.size()));
        // Redo is checked as well as undo, so a command must be repeatable from the restored table
        // and not only reversible.
        undo.undo();
        QCOMPARE(namesOf(model), before);
        undo.redo();
        QCOMPARE(namesOf(model), after);
    }

    void stopCommandsAtTheLimits()
    {
        QUndoStack undo;
        FareTableModel model(undo);
        model.reset(namedRows({"A", "B"}));
        QVERIFY(!model.moveStops(0, 0, -1));
        QVERIFY(!model.moveStops(1, 1, 1));
        // Two stops have the indexes 0 and 1, so 2 is already past the end.
        QVERIFY(!model.removeStops(2, 2));
        model.reset(EditRows(FareFile::MaxRows));
        QVERIFY(!model.insertStops(0, 1));
        QVERIFY(!model.duplicateStops(0, 0));
        // The block has two rows but starts on the last possible one; it would need a row beyond
        // MaxRows and is refused as a whole.
        QVERIFY(!model.setTexts(FareFile::MaxRows - 1, 0, {{"x"}, {"y"}}, "paste"));
        // A refused command leaves nothing on the stack, otherwise the user would meet an undo
        // step that changes nothing.
        QCOMPARE(undo.count(), 0);
        QCOMPARE(model.rowCount(), FareFile::MaxRows);
    }

    void typedCellsAreCheckedAndKept()
    {
        QUndoStack undo;
        FareTableModel model(undo);
        model.reset(EditRows(2));
        // setData accepts 40000 although it exceeds 32767: the text stays in the cell and is
        // marked as a problem instead of being rejected.
        QVERIFY(model.setData(model.index(0, FareColumns::ofData(5)), "40000"));
        QVERIFY(model.setData(model.index(1, FareColumns::Name), QStringLiteral("バス停\U0001F68F前")));
        QVERIFY(model.setData(model.index(1, FareColumns::ofData(1)), "-1"));

        const QModelIndex tooBig = model.index(0, FareColumns::ofData(5));
        QCOMPARE(model.data(tooBig).toString(), QStringLiteral("40000"));
        QVERIFY(model.data(tooBig, FareTableModel::ProblemRole).toString().contains("32767"));
        const QString nameProblem = model.data(model.index(1, FareColumns::Name), FareTableModel::ProblemRole).toString();
        QVERIFY2(nameProblem.contains('4'), qPrintable(nameProblem));  // the 4th character
        QVERIFY(model.data(model.index(1, FareColumns::ofData(1)), FareTableModel::ProblemRole).isNull());
        QCOMPARE(model.rows()[1].fare.Columns[1], std::int16_t(-1));
        // The number and the name count; the -1 in the second row is an ordinary value and adds no
        // problem.
        QCOMPARE(model.problems().size(), 2);

        // Typing a number that fits clears the mark; undo brings it back.
        QVERIFY(model.setData(tooBig, "400"));
        QVERIFY(model.data(tooBig, FareTableModel::ProblemRole).isNull());
        QCOMPARE(model.rows()[0].fare.Columns[5], std::int16_t(400));
        undo.undo();
        QCOMPARE(model.data(tooBig).toString(), QStringLiteral("40000"));
        QCOMPARE(model.problems().size(), 2);
    }

    void autoFill_data()
    {
        QTest::addColumn<FareAutoFill::Rule>("rule");
        QTest::addColumn<QList<int>>("tickets");
        QTest::addColumn<QList<double>>("km");
        QTest::addColumn<QList<QList<int>>>("fares");  // columns 1..highest ticket, per stop

        // The fare grows by perStep for each stop since the ticket was issued: ticket 1 at the
        // third stop is 170 + 2 * 30 = 230.
        FareAutoFill::Rule sections;
        sections.baseFare = 170;
        sections.perStep = 30;
        QTest::newRow("sections, 0 for tickets not yet issued")
            << sections << QList<int>{1, 2, 3} << QList<double>{}
            << QList<QList<int>>{{170, 0, 0}, {200, 170, 0}, {230, 200, 170}};

        // A stop without a ticket still counts as a step, so ticket 1 costs 230 at the third stop
        // here too.
        FareAutoFill::Rule minus = sections;
        minus.notIssued = -1;
        // The second stop issues no ticket; ticket 2 is first drawn at the third stop.
        QTest::newRow("stop without a ticket, -1 for not issued")
            << minus << QList<int>{1, 0, 2} << QList<double>{} << QList<QList<int>>{{170, -1}, {200, -1}, {230, 170}};

        FareAutoFill::Rule km;
        km.basis = FareAutoFill::Basis::Kilometres;
        km.baseFare = 160;
        km.perStep = 20;
        km.firstKm = 2.0;
        // Each band begun beyond firstKm adds perStep. At the fourth stop ticket 1 has gone 3.6
        // km, 1.6 beyond the first 2.0, so two bands: 160 + 2 * 20 = 200. Ticket 2 has gone 3.6 -
        // 0.7 = 2.9 km, one band: 180.
        km.bandKm = 1.5;
        // 0 -> 2.0 km base, 3.5 km one band, 3.6 km two bands; 2.1 - 0.7 = 1.4 km base.
        QTest::newRow("kilometre bands")
            << km << QList<int>{1, 2, 3, 4} << QList<double>{0.0, 0.7, 3.5, 3.6}
            << QList<QList<int>>{{160, 0, 0, 0}, {160, 160, 0, 0}, {180, 180, 160, 0}, {200, 180, 160, 160}};
    }
    void autoFill()
    {
        QFETCH(FareAutoFill::Rule, rule);
        QFETCH(QList<int>, tickets);
        QFETCH(QList<double>, km);
        QFETCH(QList<QList<int>>, fares);
        const FareAutoFill::Filled filled = FareAutoFill::apply(ticketRoute(tickets, km), rule);
        QVERIFY2(!filled.error, qPrintable(filled.error.value_or(QString())));
        // The first expected row is as wide as the highest ticket number, which makes columns + 1
        // the first column outside the triangle.
        const int columns = int(fares[0].size());
        for (int s = 0; s < int(fares.size()); ++s) {
            QCOMPARE(faresOf(filled.rows[s], columns), fares[s]);
            // Columns beyond the highest ticket number are left as they were.
            QCOMPARE(int(filled.rows[s].fare.Columns[columns + 1]), 7);
        }
    }

    void autoFillRefuses_data()
    {
        QTest::addColumn<FareAutoFill::Rule>("rule");
        QTest::addColumn<QList<double>>("km");
        QTest::addColumn<QString>("names");
        FareAutoFill::Rule huge;
        huge.baseFare = 32000;
        // The first stop still fits with 32000; one step later ticket 1 would cost 33000, above
        // 32767, so the message has to name the second row.
        huge.perStep = 1000;
        QTest::newRow("fare beyond 16 bits") << huge << QList<double>{} << QStringLiteral("2行目");
        FareAutoFill::Rule km;
        km.basis = FareAutoFill::Basis::Kilometres;
        QTest::newRow("stop without distance") << km << QList<double>{0.0} << QStringLiteral("2行目");
    }
    void autoFillRefuses()
    {
        QFETCH(FareAutoFill::Rule, rule);
        QFETCH(QList<double>, km);
        QFETCH(QString, names);
        const FareAutoFill::Filled filled = FareAutoFill::apply(ticketRoute({1, 2}, km), rule);
        QVERIFY(filled.error);
        QVERIFY2(filled.error->contains(names), qPrintable(*filled.error));
    }
};

// The moc output is included after the class because Q_OBJECT is used in a .cpp file; without it
// the meta-object would be undefined at link time.
RUVANO_TEST(TestEditorModel)
#include "tst_editormodel.moc"
