// The editor window driven as a user drives it: keys into the table, blocks through
// the real clipboard, undo and redo, saving, the questions it asks and the preview.
#include "EditorFixture.h"
#include "FixtureFiles.h"
#include "ModalDriver.h"
#include "TestRegistry.h"

#include "base/Cp932.h"
#include "base/widgets/MessageBox.h"
#include "editor/BoardPreview.h"
#include "editor/EditorWindow.h"
#include "editor/FareColumns.h"
#include "editor/FareTableModel.h"
#include "editor/FrozenTableView.h"
#include "editor/TapeModel.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "sound/AudioDevice.h"
#include "sound/SpeechEngine.h"
#include "stopname/ChimeiCtl_A.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

using namespace EditorFixture;

namespace {

// Types text into the cell under the cursor as a user does: the first key opens the
// cell's editor, the rest go to it, and Return stores the text.
void typeIntoCell(QAbstractItemView& view, const QModelIndex& index, const QString& text)
{
    // The keys go straight to the view, but the editor is then found through
    // QApplication::focusWidget(), so the window has to be active and the view focused first.
    // Callers wait on ready() for this reason.
    view.setFocus();
    view.setCurrentIndex(index);
    QTest::keyClicks(&view, text.left(1));
    // The view deletes its editor once the edit is finished. QPointer turns null at that moment,
    // so the wait at the end can test the pointer without touching a deleted widget.
    QPointer<QWidget> editor = QApplication::focusWidget();
    // A failed check here records the failure and returns from this helper alone; the calling test
    // carries on with its next statement.
    QVERIFY2(editor, "no cell editor took the keys");
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The view stores the text and closes the editor from its event loop.
    QTRY_VERIFY(!editor || !editor->isVisible());
}

// Ctrl is the default modifier, so press(table, Qt::Key_Home) means Ctrl+Home. A plain key needs
// an explicit Qt::NoModifier, and Alt or Ctrl+Shift combinations are passed in full.
void press(QWidget& w, int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QTest::keyClick(&w, Qt::Key(key), modifiers);
}

// Owns the window directly, so the window ends with the scope that holds it. Tests declare the
// Route first: locals are destroyed in reverse order, and the window is gone before the fixture
// that its files belong to.
struct OpenEditor {
    EditorWindow window;
    explicit OpenEditor(const QString& fare = {})
    {
        // Without a path no route is opened. Tests that expect a message box during opening use
        // this, because they must have their handler in place before they call openRoute()
        // themselves.
        if (!fare.isEmpty())
            window.openRoute(fare);
        window.show();
        window.activateWindow();
    }
    // Runs the event loop until the window is active and returns false on a timeout. It comes
    // before the first simulated key, since focus and window shortcuts depend on an active window.
    bool ready() { return QTest::qWaitForWindowActive(&window); }
    FareTableModel& model() { return window.fares(); }
    FrozenTableView& table() { return window.table(); }
    // Rows count from 0 while the fixture's stop names and the messages to the user count from 1:
    // cell(2, FareColumns::Name) is the cell of 停留所3.
    QModelIndex cell(int row, int column) { return model().index(row, column); }
};

// The text of the message box act() brings up, answered by clicking the named button
// (or closed when none is named).
QString boxTextOf(const std::function<void()>& act, const QString& button = {})
{
    // The handler is registered before act() runs, because a modal dialog holds act() inside its
    // own event loop until it is answered. The handler fills this local by reference, so the
    // result stays empty when no message box came up.
    QString text;
    whenModal([&](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            text = box->text();
        // findChild() with a null name matches the first button whatever its name, so the check
        // for an empty name keeps the default call from clicking an arbitrary one. A named button
        // that is not there also ends in reject(), which lets act() return instead of waiting for
        // an answer.
        if (auto* b = dialog->findChild<QAbstractButton*>(button); b && !button.isEmpty())
            b->click();
        else
            dialog->reject();
    });
    act();
    return text;
}

} // namespace

// Each test slot builds its own window and files, so none relies on what another left behind. The
// clipboard and the MessageBox recorder are shared by the process: tests that paste set the
// clipboard first, and tests that install a recorder take it out again. A slot ending in _data
// supplies the rows that its namesake reads with QFETCH.
class TestEditorWindow : public QObject {
    Q_OBJECT
private slots:
    void keyboardPasteUndoSaveReopen()
    {
        Route route;
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        QCOMPARE(e.model().rowCount(), 3);

        // ofData(k) is the table column of FareRow::Columns[k]; this edit is expected below as
        // expected[1].Columns[2] = 250.
        typeIntoCell(e.table(), e.cell(1, FareColumns::ofData(2)), "250");
        typeIntoCell(e.table(), e.cell(0, FareColumns::Ticket), "-1");
        // Each line runs from the name through ticket number, arrival, departure, latitude,
        // longitude and distance to fare columns 1 and 2. Pasted at the last of three rows, the
        // first line overwrites 停留所3 and the second needs a new row, so the count goes from 3 to
        // 4.
        QApplication::clipboard()->setText(QStringLiteral("東町\t4\t7:05\t7:06\t35.5\t139.7\t1.2\t380\t-1\r\n"
                                                          "西町三丁目\t5\t\t\t\t\t\t-32768\t32767\r\n"));
        e.table().setCurrentIndex(e.cell(2, FareColumns::Name));
        e.table().selectionModel()->select(e.cell(2, FareColumns::Name), QItemSelectionModel::ClearAndSelect);
        press(e.table(), Qt::Key_V);
        QCOMPARE(e.model().rowCount(), 4);
        QCOMPARE(e.model().textAt(3, FareColumns::Name), QStringLiteral("西町三丁目"));

        // The overwritten row and the appended one come back in a single undo step, and a single
        // redo applies both again.
        press(e.table(), Qt::Key_Z);
        QCOMPARE(e.model().rowCount(), 3);
        QCOMPARE(e.model().textAt(2, FareColumns::Name), QStringLiteral("停留所3"));
        press(e.table(), Qt::Key_Y);
        QCOMPARE(e.model().rowCount(), 4);
        QVERIFY(e.window.isWindowModified());

        press(e.table(), Qt::Key_S);
        QVERIFY(!e.window.isWindowModified());

        // The expectation is built from the fixture's own rows and compared as whole encoded
        // bytes, so a change to a cell that nobody edited fails the test too.
        std::vector<FareRow> expected = numberedRoute(3);
        expected[1].Columns[2] = 250;
        expected[0].TicketNumber = -1;
        expected[2].StopName = QStringLiteral("東町");
        expected[2].TicketNumber = 4;
        expected[2].Columns[1] = 380;
        expected[2].Columns[2] = -1;
        // The pasted block ends after column 2; the rest of the pasted row keeps its values.
        FareRow added;
        added.StopName = QStringLiteral("西町三丁目");
        added.TicketNumber = 5;
        // The two fares are the ends of the signed 16-bit range; both must be stored exactly,
        // neither clamped nor refused.
        added.Columns[1] = -32768;
        added.Columns[2] = 32767;
        expected.push_back(added);
        const FareFile::Encoded encoded = FareFile::encode(expected);
        QVERIFY(encoded.ok());
        QCOMPARE(bytesOf(route.fare), encoded.bytes);
        // Just the third stop has times, a place or a distance, so the side file holds one line.
        // Its row number counts from 1, and 7:05 is written with seconds as 7:05:00.
        QCOMPARE(bytesOf(StopsFile::pathFor(route.fare)),
                 QByteArray("row,arrival,departure,latitude,longitude,km\n3,7:05:00,7:06:00,35.5,139.7,1.2\n"));

        // A second window reads the route from disk, which shows that the files alone carry the
        // edits and that opening does not count as a change.
        OpenEditor again(route.fare);
        QCOMPARE(again.model().rowCount(), 4);
        QCOMPARE(again.window.fares().fareRows().back().StopName, QStringLiteral("西町三丁目"));
        QVERIFY(!again.window.isWindowModified());
    }

    void badCellIsMarkedWithItsReason()
    {
        Route route;
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        const QModelIndex bad = e.cell(0, FareColumns::ofData(3));
        // "12a" is not a number, yet the cell must keep the text as typed, so that the user can
        // correct it rather than lose it.
        typeIntoCell(e.table(), bad, "12a");
        // The cursor and the selection are moved off the bad cell before the picture is taken;
        // their highlight would otherwise colour the sampled pixel.
        e.table().setCurrentIndex(e.cell(2, FareColumns::ofData(8)));
        e.table().clearSelection();

        const QString reason = e.model().data(bad, FareTableModel::ProblemRole).toString();
        QVERIFY(!reason.isEmpty());
        QCOMPARE(e.model().data(bad, Qt::ToolTipRole).toString(), reason);
        QCOMPARE(e.model().textAt(0, FareColumns::ofData(3)), QStringLiteral("12a"));
        // The colour is sampled 4 pixels in from the cell's corner, clear of the grid line, and
        // compared with the same spot one row down in the same column. White would fail on green <
        // 230, so the mark has to be a visible reddish tint.
        const QImage shown = e.table().viewport()->grab().toImage();
        const QRect rect = e.table().visualRect(bad);
        const QColor marked = shown.pixelColor(rect.topLeft() + QPoint(4, 4));
        const QColor plain = shown.pixelColor(e.table().visualRect(e.cell(1, FareColumns::ofData(3))).topLeft() + QPoint(4, 4));
        QVERIFY2(marked.red() > 200 && marked.green() < 230 && marked != plain, qPrintable(marked.name()));

        // Saving is refused with the list, and the file stays as it was.
        const QByteArray before = bytesOf(route.fare);
        // A QVERIFY inside a lambda returns from the lambda, not from the test; the checks after
        // it still run. Row 0 appears in the message as 1行目.
        const QString text = boxTextOf([&] { QVERIFY(!e.window.save()); });
        QVERIFY2(text.contains(QStringLiteral("1行目")) && text.contains(reason), qPrintable(text));
        QCOMPARE(bytesOf(route.fare), before);
    }

    void unsavedChangesAreAskedAbout_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        // The button texts are object names that boxTextOf() looks up in the dialog. The flags
        // differ per row: saving and discarding both close the window, but only saving changes the
        // file; cancelling does neither.
        QTest::newRow("save") << "Save" << true << true;
        QTest::newRow("do not save") << "Discard" << true << false;
        QTest::newRow("cancel") << "Cancel" << false << false;
    }
    void unsavedChangesAreAskedAbout()
    {
        QFETCH(QString, button);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        Route route;
        const QByteArray before = bytesOf(route.fare);
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        typeIntoCell(e.table(), e.cell(0, FareColumns::Name), "Kita");
        // close() stays inside the question's event loop until the handler has clicked, so the
        // window's visibility and the file can be checked as soon as this returns.
        const QString text = boxTextOf([&] { e.window.close(); }, button);
        QVERIFY2(text.contains(QStringLiteral("12.hy3")), qPrintable(text));
        QCOMPARE(!e.window.isVisible(), closed);
        QCOMPARE(bytesOf(route.fare) != before, saved);
        if (saved)
            QCOMPARE(FareFile::readFile(route.fare).rows.front().StopName, QStringLiteral("Kita"));
    }

    void previewShowsTheSelectedStop()
    {
        Route route(5);
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        e.table().setCurrentIndex(e.cell(3, FareColumns::ofData(1)));
        Form1& board = e.window.preview().board();
        // numberedStop() counts from 1, so row 3 of the table is stop 4. The fares compared on the
        // board are likewise numbered 1 to 40.
        const FareRow stop = numberedStop(4);
        for (int k = 1; k <= 40; ++k)
            QVERIFY(board.Degit(k)->Value().isNumber(stop.Columns[k]));
        // The reference picture comes from a second strip given the same name. It takes over the
        // board's colour first, so that a difference between the two canvases can come from the
        // name alone.
        ChimeiCtl_A strip;
        strip.setForeColor(board.ChimeiCtl()->ForeColor());
        strip.SetChimei(stop.StopName);
        QCOMPARE(board.ChimeiCtl()->canvas(), strip.canvas());

        // An edit of the shown stop shows at once.
        typeIntoCell(e.table(), e.cell(3, FareColumns::ofData(7)), "-1");
        QVERIFY(board.Degit(7)->Value().isNumber(-1));
    }

    void autoFillThroughItsDialog()
    {
        Route route(3);
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        // The dialog blocks autoFill() until accept(), so the values have to be entered from a
        // handler set up beforehand.
        whenModal([](QDialog* dialog) {
            dialog->findChild<QSpinBox*>("baseFare")->setValue(200);
            dialog->findChild<QSpinBox*>("perStep")->setValue(50);
            dialog->findChild<QRadioButton*>("notIssuedMinus")->setChecked(true);
            dialog->accept();
        });
        e.window.autoFill();
        const std::vector<FareRow> rows = e.model().fareRows();
        // The fare is the base plus one step for each stop travelled: at stop 3, ticket 1 costs
        // 200 + 2 × 50 = 300, ticket 2 costs 250 and ticket 3 costs 200. At stop 1, tickets 2 and
        // 3 are not issued yet and get -1.
        QCOMPARE(QList<int>({rows[2].Columns[1], rows[2].Columns[2], rows[2].Columns[3]}), QList<int>({300, 250, 200}));
        QCOMPARE(QList<int>({rows[0].Columns[1], rows[0].Columns[2], rows[0].Columns[3]}), QList<int>({200, -1, -1}));
        QCOMPARE(int(rows[0].Columns[4]), 104);  // beyond the highest ticket number: kept
        e.window.undoStack().undo();
        // The fixture's fare here is 100 × stop + column, so 301 is stop 3, column 1 as it was
        // before. One undo takes back the whole fill.
        QCOMPARE(int(e.model().fareRows()[2].Columns[1]), 301);
    }

    void stopCommandsFromTheKeyboard()
    {
        Route route(3);
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        e.table().setFocus();
        e.table().setCurrentIndex(e.cell(0, FareColumns::Name));
        // Each command works on the stop the previous one left the cursor on. Duplicating gives 1,
        // 1, 2, 3 with the cursor on the copy; moving down gives 1, 2, 1, 3; inserting puts the
        // empty stop after the moved copy. Were the cursor still on the original, Alt+Down would
        // swap two equal rows and the expected order would not come out.
        press(e.table(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);  // duplicate stop 1
        press(e.table(), Qt::Key_Down, Qt::AltModifier);                       // and move it down
        press(e.table(), Qt::Key_I);                                            // an empty stop below it
        QStringList names;
        for (const FareRow& r : e.model().fareRows())
            names << r.StopName;
        QCOMPARE(names, QStringList({"停留所1", "停留所2", "停留所1", "", "停留所3"}));
        press(e.table(), Qt::Key_Minus);
        QCOMPARE(e.model().rowCount(), 4);
        // Duplicate, move, insert and delete are one undo step each. Four undos therefore reach
        // the state the route was opened in, where the window no longer counts as modified.
        for (int i = 0; i < 4; ++i)
            press(e.table(), Qt::Key_Z);
        QCOMPARE(e.model().fareRows().size(), size_t(3));
        QCOMPARE(e.model().fareRows()[1].StopName, QStringLiteral("停留所2"));
        QVERIFY(!e.window.isWindowModified());
    }

    // Ctrl+V pastes where the focus is; after Ctrl+I the next name lands in the new
    // stop's name, whatever column was used before.
    void pasteFollowsTheFocusAndInsertGoesToTheName()
    {
        Route route(3);
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        const std::vector<FareRow> before = e.model().fareRows();
        const int entries = e.window.tape().rowCount();
        QApplication::clipboard()->setText(QStringLiteral("次は、東町です。\t1\t1\r\n次は、終点です。\t0\t1\r\n"));
        e.window.tapeView().setFocus();
        // The cursor is on the last announcement and the block has two lines: the first replaces
        // that entry and the second is appended, hence entries + 1. The fare table has to stay
        // untouched, since the focus is in the list.
        e.window.tapeView().setCurrentIndex(e.window.tape().index(entries - 1, TapeModel::Text));
        press(e.window.tapeView(), Qt::Key_V);
        QCOMPARE(e.model().fareRows(), before);
        QCOMPARE(e.window.tape().rowCount(), entries + 1);
        QCOMPARE(e.window.tape().entries()[std::size_t(entries)].text, QStringLiteral("次は、終点です。"));
        QCOMPARE(e.window.tape().entries()[std::size_t(entries - 1)].stepFlag, std::int16_t(1));

        e.table().setFocus();
        // The cursor starts in a fare column on purpose: after the insert it must have moved to
        // the name column of the new row, and the typing below goes to wherever it really is.
        e.table().setCurrentIndex(e.cell(0, FareColumns::ofData(2)));
        press(e.table(), Qt::Key_I);
        QCOMPARE(e.table().currentIndex(), e.cell(1, FareColumns::Name));
        typeIntoCell(e.table(), e.table().currentIndex(), QStringLiteral("Shinmachi"));
        QCOMPARE(e.model().fareRows()[1].StopName, QStringLiteral("Shinmachi"));
    }

    void announcementsSavedInCodePage932()
    {
        Route route;
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        QCOMPARE(e.window.tapePath(), route.tape);
        QCOMPARE(e.window.tape().rowCount(), 2);
        // setData() accepts the text without checking it against the file; that is left to
        // ProblemRole and to save(), as the refused character further down shows.
        QVERIFY(e.window.tape().setData(e.window.tape().index(1, TapeModel::Text), QStringLiteral("終点、駅前です。")));
        QVERIFY(e.window.save());
        QCOMPARE(bytesOf(route.tape), Cp932::fromUnicode(QStringLiteral("次は、停留所2です。,1,1\r\n終点、駅前です。,0,0\r\n")));

        // A character code page 932 lacks is marked, and saving refuses it.
        QVERIFY(e.window.tape().setData(e.window.tape().index(0, TapeModel::Text), QStringLiteral("次は\u00e9")));
        QVERIFY(!e.window.tape().data(e.window.tape().index(0, TapeModel::Text), TapeModel::ProblemRole).isNull());
        // The message gives the character's position counted from 1: in 次はé the third character is
        // the one that code page 932 cannot hold.
        const QString text = boxTextOf([&] { QVERIFY(!e.window.save()); });
        QVERIFY2(text.contains(QStringLiteral("3文字目")), qPrintable(text));
    }

    void savingOverAnotherRoute_data()
    {
        QTest::addColumn<bool>("ownList");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<bool>("listAskedAbout");
        // An empty list has nothing to write, so 98tp.csv must neither be named in the question
        // nor be replaced. With entries of its own, the list file is named whether the user then
        // agrees or refuses.
        QTest::newRow("empty list, agreed") << false << true << false;
        QTest::newRow("own list, agreed") << true << true << true;
        QTest::newRow("own list, refused") << true << false << true;
    }

    // "名前を付けて保存" over another route asks once about every file it replaces, and
    // an empty list never empties the other route's announcements.
    void savingOverAnotherRoute()
    {
        QFETCH(bool, ownList);
        QFETCH(bool, agree);
        QFETCH(bool, listAskedAbout);
        Route mine;
        const QString otherFare = mine.dir.filePath(QStringLiteral("98.hy3"));
        const QString otherTape = mine.dir.filePath(QStringLiteral("98tp.csv"));
        // The writers return something that is true on an error, so the negated call checks that
        // the file was written.
        QVERIFY(!FareFile::writeFile(otherFare, numberedRoute(5)));
        QVERIFY(!TapeFile::writeFile(otherTape, std::vector<TapeEntry>(12, {QStringLiteral("次は"), 1, 0})));
        const QByteArray fareBefore = bytesOf(otherFare);
        const QByteArray tapeBefore = bytesOf(otherTape);

        OpenEditor e(mine.fare);
        if (!ownList)
            e.window.tape().reset({});
        QStringList questions;
        // The recorder gets each box's text and supplies the answer, which lets the test count the
        // questions as well as read them. It captures locals by reference and must be taken out
        // before they go out of scope, as is done right after saveAs().
        MessageBox::setRecorder([&](const MessageBox::Shown& shown) {
            questions << shown.text;
            return agree ? MessageBox::Answer::Yes : MessageBox::Answer::No;
        });
        const bool saved = e.window.saveAs(otherFare);
        MessageBox::setRecorder({});

        QCOMPARE(saved, agree);
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions[0].contains(QStringLiteral("98.hy3")), qPrintable(questions[0]));
        QCOMPARE(questions[0].contains(QStringLiteral("98tp.csv")), listAskedAbout);
        QCOMPARE(bytesOf(otherFare) == fareBefore, !agree);
        // The other route's list changes in just one case: the user agreed and there were entries
        // to write. Both the refusal and the empty list leave its bytes alone.
        QCOMPARE(bytesOf(otherTape) == tapeBefore, !(agree && ownList));
        QCOMPARE(bytesOf(otherTape).isEmpty(), false);
    }

    void fileThatCannotBeReplacedStopsTheWholeSave_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("read-only list") << "read-only list" << QStringLiteral("12tp.csv は読み取り専用のファイルです。");
        QTest::newRow("folder as the stops file") << "stops folder" << QStringLiteral("12.hy3.stops は通常のファイルではありません。");
    }
    // A file of the save that cannot be replaced is named before any is written: the
    // fare file stays as it was and the edit stays unsaved.
    void fileThatCannotBeReplacedStopsTheWholeSave()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        Route route;
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        // Two edits, so that the save has work in both files: the fare changes the .hy3 file, and
        // the distance makes the .stops file necessary. With no stop data no .stops file is
        // written, and the folder in its place would not be in the way.
        typeIntoCell(e.table(), e.cell(0, FareColumns::ofData(1)), "500");
        typeIntoCell(e.table(), e.cell(1, FareColumns::Km), "2.5");
        // Made so while the route is open, as another program may.
        if (kind == QLatin1String("stops folder"))
            QVERIFY(QDir().mkdir(route.dir.filePath(QStringLiteral("12.hy3.stops"))));
        else
            QVERIFY(QFile::setPermissions(route.tape, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        // Both files are read just before the save, so the comparison shows what save() itself did
        // to them.
        const QByteArray fareBefore = bytesOf(route.fare);
        const QByteArray tapeBefore = bytesOf(route.tape);
        QStringList shown;
        MessageBox::setRecorder([&](const MessageBox::Shown& box) {
            shown << box.text;
            return MessageBox::Answer::Ok;
        });
        const bool saved = e.window.save();
        MessageBox::setRecorder({});
        QVERIFY(!saved);
        // One box names the obstacle. The fare file could have been written, so finding it
        // unchanged shows that the files are checked before the first write.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(QStringLiteral("保存できませんでした")) && shown[0].contains(says), qPrintable(shown[0]));
        QCOMPARE(bytesOf(route.fare), fareBefore);
        QCOMPARE(bytesOf(route.tape), tapeBefore);
        QVERIFY(e.window.isWindowModified());
        // Write permission is given back because Windows does not delete read-only files, which
        // would hinder clearing up the fixture.
        QFile::setPermissions(route.tape, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void staleSaveLeftoversRemoved_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("removed");
        QTest::newRow("fare file's, old") << ".hy3.Ab12Cd" << 600 << true;
        QTest::newRow("list's, old") << "tp.csv.x9Y8z7" << 600 << true;
        QTest::newRow("stop times', old") << ".hy3.stops.Qw3Er4" << 600 << true;
        // The same name as in the first row, but fresh: age alone separates a leftover from a save
        // that is still under way.
        QTest::newRow("a save running now") << ".hy3.Ab12Cd" << 0 << false;
        // "backup" is six characters long, like the endings of the temporary files, and just as
        // old. Length and age together are therefore not enough to have a file removed.
        QTest::newRow("the user's backup") << ".hy3.backup" << 600 << false;
    }

    // A save killed before its rename leaves "12.hy3.XXXXXX": opening the route removes it.
    void staleSaveLeftoversRemoved()
    {
        QFETCH(QString, suffix);
        QFETCH(int, ageSeconds);
        QFETCH(bool, removed);
        Route route;
        const QString leftover = route.dir.filePath(QStringLiteral("12") + suffix);
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half");
        QVERIFY(file.flush()); // written before its time is set back
        // setFileTime() needs the file to be open, so it comes before close().
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        file.close();
        OpenEditor e(route.fare);
        QCOMPARE(!QFileInfo::exists(leftover), removed);
    }

    void partlyReadListIsNeverWrittenBack()
    {
        Route route;
        // The second line has "x" where a number belongs. The route still opens and shows the
        // first entry, but the list on disk holds more than was understood, so writing the list
        // back would lose data.
        const QByteArray list = Cp932::fromUnicode(QStringLiteral("発車します。,0,0\r\n次は、駅前です。,x,1\r\n終点です。,0,3\r\n"));
        QFile file(route.tape);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(list);
        file.close();
        OpenEditor e;
        const QString text = boxTextOf([&] { QVERIFY(e.window.openRoute(route.fare)); });
        QVERIFY2(text.contains(QStringLiteral("12tp.csv")) && text.contains(QStringLiteral("2行目")), qPrintable(text));
        QCOMPARE(e.window.tape().entries().front().text, QStringLiteral("発車します。"));
        // The message box took the activation away; the window needs it again before keys can be
        // typed.
        e.window.activateWindow();
        QVERIFY(e.ready());
        QVERIFY(!e.window.findChild<QWidget*>("tapeBox")->isEnabled());
        // The fare edit gives save() a reason to write. It must store the fare and yet leave the
        // list byte for byte as it was.
        typeIntoCell(e.table(), e.cell(0, FareColumns::ofData(1)), "500");
        QVERIFY(e.window.save());
        QCOMPARE(bytesOf(route.tape), list);
        QCOMPARE(int(FareFile::readFile(route.fare).rows[0].Columns[1]), 500);
    }

    void pasteWithAHeaderRow_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("texts");
        // The cursor is in fare column 5, yet the values are expected from the name column
        // onwards, because the header names it. The nine columns lie side by side in the table, so
        // one starting column is enough to check them.
        QTest::newRow("rows copied from to-csv's form")
            << "停留所名\t整理券番号\t到着\t発車\t緯度\t経度\tキロ程\t列1\t列2\r\n東町\t4\t7:05\t\t35.5\t139.25\t1.5\t380\t-1\r\n"
            << int(FareColumns::Name) << QStringList{"東町", "4", "7:05:00", "", "35.5", "139.25", "1.5", "380", "-1"};
        QTest::newRow("fare columns with their names") << "列3\t列4\n10\t20\n" << FareColumns::ofData(3)
                                                       << QStringList{"10", "20"};
        QTest::newRow("no header: where the cursor is") << "10\t20\n" << FareColumns::ofData(5)
                                                        << QStringList{"10", "20"};
    }
    // A block copied from the spreadsheet form with its header row goes into the columns
    // the header names, at the cursor's row.
    void pasteWithAHeaderRow()
    {
        QFETCH(QString, block);
        QFETCH(int, column);
        QFETCH(QStringList, texts);
        Route route(3);
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        QApplication::clipboard()->setText(block);
        e.table().setFocus();
        e.table().setCurrentIndex(e.cell(1, FareColumns::ofData(5)));
        e.table().selectionModel()->select(e.cell(1, FareColumns::ofData(5)), QItemSelectionModel::ClearAndSelect);
        press(e.table(), Qt::Key_V);
        // The header line must not count as a stop. Taken as data, it would fill row 1 and push
        // the values into row 2, which is why the third stop's name is checked as well.
        QCOMPARE(e.model().rowCount(), 3);
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(e.model().textAt(1, column + i), texts[i]);
        QCOMPARE(e.model().textAt(2, FareColumns::Name), QStringLiteral("停留所3"));
    }

    // Ctrl+Home goes back to the first cell and scrolls back to the start; a fare cell
    // moved to is never left under the columns that stay in view.
    void scrollingBesideTheFrozenColumns()
    {
        Route route(3);
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        FrozenTableView& table = e.table();
        table.setFocus();
        // Column 40 is the last fare column shown by default, far enough right that the table has
        // to scroll to it.
        table.setCurrentIndex(e.cell(2, FareColumns::ofData(40)));
        QVERIFY(table.horizontalScrollBar()->value() > 0);
        // Walks left one cell at a time from column 40 to 1. Each stop on the way must start at or
        // beyond the right edge of the frozen columns; scrolling just far enough for the table's
        // own viewport would leave the cell hidden beneath them.
        for (int k = 39; k >= 1; --k) {
            press(table, Qt::Key_Left, Qt::NoModifier);
            QCOMPARE(table.currentIndex(), e.cell(2, FareColumns::ofData(k)));
            QVERIFY2(table.visualRect(table.currentIndex()).left() >= table.frozenView()->width(), qPrintable(QString::number(k)));
        }
        // Scrolls to the far right again, then moves to a name. That column is always in view, so
        // the scroll position has to stay where it is.
        table.setCurrentIndex(e.cell(2, FareColumns::ofData(40)));
        table.setCurrentIndex(e.cell(1, FareColumns::Name));
        QVERIFY2(table.horizontalScrollBar()->value() > 0, "a click on a name scrolled sideways");
        press(table, Qt::Key_Home);
        QCOMPARE(table.currentIndex(), e.cell(0, FareColumns::Name));
        QCOMPARE(table.horizontalScrollBar()->value(), 0);
        QVERIFY(table.visualRect(e.cell(0, FareColumns::Arrival)).left() >= table.frozenView()->width());
    }

    void overBoundIsRefusedWithItsMessage_data()
    {
        // Each row fills either list or paste, never both; the empty one switches off its part of
        // the test.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("paste");
        QTest::addColumn<QString>("says");
        QTest::newRow("announcement list") << "hole" << QString() << QStringLiteral("は大きすぎるので読みません");
        // A megabyte and more with an unclosed quote once took 15 s and 7 GB apart.
        QTest::newRow("paste of too many characters") << QString() << QLatin1Char('"') + QString(1024 * 1024, u'x')
                                                      << QStringLiteral("貼り付ける文字が多すぎます");
        // The block has 3 + 32768 characters, far fewer than the row above, so here it is the
        // length of the single cell that gets it refused.
        QTest::newRow("paste of a cell too long") << QString() << QStringLiteral("駅前\t") + QString(32768, u'x')
                                                  << QStringLiteral("貼り付ける文字が多すぎます");
    }
    // A list over its bound is named and not read, and saving leaves it; a paste over
    // its bound is named and changes nothing.
    void overBoundIsRefusedWithItsMessage()
    {
        QFETCH(QString, list);
        QFETCH(QString, paste);
        QFETCH(QString, says);
        Route route;
        if (!list.isEmpty())
            FixtureFiles::writeHole(route.tape, TapeFile::MaxFileBytes + 1);
        OpenEditor e;
        // The counter is compared before and after opening, because other files are read too. Less
        // than a megabyte in between shows that the list was turned away by its size and not after
        // loading it.
        const qint64 readBefore = FixtureFiles::bytesReadSoFar();
        // Only the list brings up a box as the route opens.
        QString text;
        if (list.isEmpty())
            QVERIFY(e.window.openRoute(route.fare));
        else
            text = boxTextOf([&] { QVERIFY(e.window.openRoute(route.fare)); });
        QVERIFY2(FixtureFiles::bytesReadSoFar() - readBefore < 1024 * 1024, "the list was read");
        e.window.activateWindow();
        QVERIFY(e.ready());
        const std::vector<FareRow> before = e.model().fareRows();
        if (!paste.isEmpty()) {
            QApplication::clipboard()->setText(paste);
            e.table().setFocus();
            e.table().setCurrentIndex(e.cell(0, FareColumns::Name));
            text = boxTextOf([&] { press(e.table(), Qt::Key_V); });
        }
        QVERIFY2(text.contains(says), qPrintable(text));
        QCOMPARE(e.model().fareRows(), before);
        e.window.activateWindow();
        QVERIFY(e.ready());
        // A refusal must not block further work: the route can still be edited and saved, while
        // the oversized list keeps its exact length.
        typeIntoCell(e.table(), e.cell(0, FareColumns::ofData(1)), "500");
        QVERIFY(e.window.save());
        if (!list.isEmpty())
            QCOMPARE(QFileInfo(route.tape).size(), TapeFile::MaxFileBytes + 1);
    }

    void listenSpeaksWithTheRealEngine()
    {
        Route route;
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        if (!e.window.speech().isAvailable())
            QSKIP("Open JTalk with its dictionary and voice is not installed");
        // The spy is connected before the click, so a start signalled at once is not missed.
        // Synthesis takes time, hence the long timeout, and stop() at the end keeps the speech
        // from running on after the test.
        QSignalSpy started(&e.window.speech(), &SpeechEngine::speechStarted);
        e.window.tapeView().setCurrentIndex(e.window.tape().index(1, TapeModel::Text));
        e.window.findChild<QAbstractButton*>("tapeListen")->click();
        QTRY_VERIFY_WITH_TIMEOUT(started.count() > 0, 20000);
        QCOMPARE(e.window.speech().speakingText(), QStringLiteral("ご乗車ありがとうございます。"));
        e.window.speech().stop();
    }

    // Run by CTest once more with a driver SDL does not have, where no device opens.
    void listenSaysWhenNoSoundOutput()
    {
        Route route;
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        // The opposite condition to a normal run: where a device does open, the message cannot
        // appear and the test is skipped.
        if (AudioDevice::ensureOpen())
            QSKIP("an audio device opens here");
        e.window.tapeView().setCurrentIndex(e.window.tape().index(1, TapeModel::Text));
        const QString text
            = boxTextOf([&] { e.window.findChild<QAbstractButton*>("tapeListen")->click(); });
        QCOMPARE(text, QStringLiteral("音声出力装置を開けないため、試聴の音は鳴りません。"));
        QVERIFY(!e.window.speech().isSpeaking());
    }

    void allColumnsOnRequest()
    {
        OpenEditor e;
        // The columns exist without a route, so an empty window is enough. Columns 1 to 40 are the
        // default view; the action brings out the ones beyond.
        QVERIFY(e.table().isColumnHidden(FareColumns::ofData(41)));
        QVERIFY(!e.table().isColumnHidden(FareColumns::ofData(40)));
        e.window.findChild<QAction*>("showAllColumns")->trigger();
        QVERIFY(!e.table().isColumnHidden(FareColumns::ofData(150)));
    }

    // The stops' times, places and distances are kept beside the fare file; a value
    // that cannot be kept is marked and named in the status bar.
    void stopsKeptBesideTheFareFile_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QByteArray>("line");
        // Each row tries a value that must be marked and then one that must be kept. The line
        // begins with 2 because the edited stop is in row index 1, and unset fields stay empty
        // between their commas. 24:10:30 shows that hours past 23 are valid.
        QTest::newRow("到着") << FareColumns::Arrival << "7:61" << "7:05" << QByteArray("2,7:05:00,,,,");
        QTest::newRow("発車") << FareColumns::Departure << "x" << "24:10:30" << QByteArray("2,,24:10:30,,,");
        QTest::newRow("緯度") << FareColumns::Latitude << "91" << "35.6812362" << QByteArray("2,,,35.6812362,,");
        QTest::newRow("経度") << FareColumns::Longitude << "-181" << "139.7671" << QByteArray("2,,,,139.7671,");
        QTest::newRow("キロ程") << FareColumns::Km << "-3" << "2.5" << QByteArray("2,,,,,2.5");
    }
    void stopsKeptBesideTheFareFile()
    {
        QFETCH(int, column);
        QFETCH(QString, bad);
        QFETCH(QString, good);
        QFETCH(QByteArray, line);
        Route route(2);
        const QString side = route.fare + QStringLiteral(".stops");
        {
            // The inner scope destroys this window before the side file is read and the route is
            // opened again, so the second window can rely on nothing but the files.
            OpenEditor e(route.fare);
            QVERIFY(e.ready());
            QVERIFY(e.window.save());
            QVERIFY(!QFile::exists(side));  // nothing to keep, no side file
            typeIntoCell(e.table(), e.cell(1, column), bad);
            QVERIFY(!e.model().data(e.cell(1, column), FareTableModel::ProblemRole).isNull());
            QCOMPARE(e.window.statusBar()->currentMessage(),
                     e.model().data(e.cell(1, column), FareTableModel::ProblemRole).toString());
            typeIntoCell(e.table(), e.cell(1, column), good);
            QVERIFY(e.window.save());
        }
        QCOMPARE(bytesOf(side), "row,arrival,departure,latitude,longitude,km\n" + line + "\n");
        OpenEditor again(route.fare);
        // An arrival typed as 7:05 comes back with seconds; the other values are already in the
        // form in which they are shown.
        QCOMPARE(again.model().textAt(1, column), column == FareColumns::Arrival ? QStringLiteral("7:05:00") : good);
        // The fare file itself is the plain route, side file or not.
        QCOMPARE(bytesOf(route.fare), FareFile::encode(numberedRoute(2)).bytes);
    }

    // A route with only the old distance file opens with its distances, and saving it
    // writes them into the new side file.
    void oldDistanceFileTakenOver()
    {
        Route route(2);
        QFile km(route.fare + QStringLiteral(".km"));
        QVERIFY(km.open(QIODevice::WriteOnly));
        // The old file has one distance per line in the order of the stops. The 0 of the first
        // stop is a real value and must be written as 0, not left out as an empty field.
        km.write("0\n1.5\n");
        km.close();
        OpenEditor e(route.fare);
        QVERIFY(e.ready());
        QCOMPARE(e.model().textAt(1, FareColumns::Km), QStringLiteral("1.5"));
        typeIntoCell(e.table(), e.cell(0, FareColumns::Name), "Kita");
        QVERIFY(e.window.save());
        QCOMPARE(bytesOf(route.fare + QStringLiteral(".stops")),
                 QByteArray("row,arrival,departure,latitude,longitude,km\n1,,,,,0\n2,,,,,1.5\n"));
    }

    void brokenFileIsRefusedWithItsPlace()
    {
        Route route;
        QFile file(route.fare);
        // Opened for reading and writing because WriteOnly alone would empty the file; the test
        // needs the intact beginning with its end cut off.
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.resize(2 + 304 + 9 + 100);  // the second record ends early
        file.close();
        OpenEditor e;
        const QString text = boxTextOf([&] { QVERIFY(!e.window.openRoute(route.fare)); });
        QVERIFY2(text.contains(QStringLiteral("12.hy3")), qPrintable(text));
        // A refused file does not become the current route: with no path set, the window does not
        // pass for an editor of the broken file.
        QVERIFY(e.window.farePath().isEmpty());
    }
};

RUVANO_TEST(TestEditorWindow)
#include "tst_editorwindow.moc"
