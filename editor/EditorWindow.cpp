/*
 * Puts together the window in which a route's fare table and announcement list are edited, and
 * carries out its commands. The two models hold the data and share the undo stack m_undo, whose
 * clean state decides the title mark and the question about unsaved changes. Table commands take
 * their cells from selectedBlock and change them through the model, whose signals make
 * updateCurrent refresh the preview and the status bar. openRoute loads and saveAs saves, checking
 * problems and targets before the first write. An empty m_farePath means that the route has no
 * file yet.
 */
#include "editor/EditorWindow.h"

#include "base/FileWrite.h"
#include "base/widgets/MessageBox.h"
#include "base/ProgramInfo.h"
#include "base/SaveLeftovers.h"
#include "editor/AutoFillDialog.h"
#include "editor/BoardPreview.h"
#include "editor/FareColumns.h"
#include "editor/FareTableModel.h"
#include "editor/FrozenTableView.h"
#include "editor/GtfsImportDialog.h"
#include "editor/TabBlock.h"
#include "editor/TapeModel.h"
#include "routedata/FareFile.h"
#include "sound/AudioDevice.h"
#include "sound/SpeechEngine.h"
#include "routedata/TapeFile.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString FareFilter = QStringLiteral("運賃データ (*.hy3);;すべてのファイル (*)");
constexpr int MostProblemsListed = 20;

// The problems as one message, the first ones listed and the rest counted.
QString problemsText(const QStringList& problems)
{
    // mid copes with a shorter list. With 23 problems, 20 are listed and the last line counts 3
    // more.
    QStringList shown = problems.mid(0, MostProblemsListed);
    if (problems.size() > MostProblemsListed)
        shown << QStringLiteral("…ほか %1 件").arg(problems.size() - MostProblemsListed);
    return QStringLiteral("次の問題があるため保存できません。\n\n") + shown.join('\n');
}

QString readFailureText(const QString& path, const FareFile::ReadResult& result)
{
    QString text = QStringLiteral("%1 を開けません。").arg(QDir::toNativeSeparators(path));
    if (result.error) {
        text += '\n' + result.error->what;
        // Records count from 1, so 0 leaves the place out. Record 3 at offset 614 gives
        // "(3件目のデータ、614バイト目)", and a negative offset closes the bracket right after the record.
        if (result.error->record > 0)
            text += QStringLiteral("\n(%1件目のデータ").arg(result.error->record)
                + (result.error->offset >= 0 ? QStringLiteral("、%1バイト目)").arg(result.error->offset)
                                             : QStringLiteral(")"));
    }
    return text;
}

// The fare rows decide how many stops there are. Where the stop values run out, the remaining rows
// keep empty ones, and surplus stop values are dropped.
EditRows editRowsOf(const std::vector<FareRow>& fares, const StopsFile::Stops& stops)
{
    EditRows rows(fares.size());
    for (size_t r = 0; r < fares.size(); ++r) {
        rows[r].fare = fares[r];
        if (r < stops.size())
            rows[r].stop = stops[r];
    }
    return rows;
}

} // namespace

// Both models get the same undo stack, so changes to the table and to the list are undone in the
// order in which they were made.
EditorWindow::EditorWindow(QWidget* parent)
    : QMainWindow(parent), m_fares(new FareTableModel(m_undo, this)), m_tape(new TapeModel(m_undo, this)),
      m_table(new FrozenTableView(FareColumns::Frozen)), m_tapeView(new QTableView),
      m_preview(new BoardPreview)
{
    setObjectName(QStringLiteral("EditorWindow"));
    m_table->setObjectName(QStringLiteral("fareTable"));
    m_table->setModel(m_fares);
    m_table->setColumnWidth(FareColumns::Name, 160);
    m_table->setColumnWidth(FareColumns::Ticket, 76);
    m_table->setColumnWidth(FareColumns::Arrival, 64);
    m_table->setColumnWidth(FareColumns::Departure, 64);
    m_table->setColumnWidth(FareColumns::Latitude, 84);
    m_table->setColumnWidth(FareColumns::Longitude, 90);
    m_table->setColumnWidth(FareColumns::Km, 56);
    for (int c = FareColumns::FirstData; c < m_fares->columnCount(); ++c)
        m_table->setColumnWidth(c, 52);
    m_table->verticalHeader()->setDefaultSectionSize(22);
    // Matches the menu action for all columns, which starts unchecked; toggling it later calls the
    // same method.
    showAllColumns(false);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    auto* previewBox = new QGroupBox(QStringLiteral("プレビュー"));
    auto* previewLayout = new QHBoxLayout(previewBox);
    previewLayout->addWidget(m_preview);
    rightLayout->addWidget(previewBox);
    rightLayout->addWidget(buildTapePane(), 1);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_table);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    setCentralWidget(splitter);
    buildMenus();
    // The first call creates the status bar, so it has its place before there is a message to
    // show.
    statusBar();

    connect(&m_undo, &QUndoStack::cleanChanged, this, &EditorWindow::updateTitle);
    // A view gets its selection model together with its model, so this connection has to come
    // after setModel.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, &EditorWindow::updateCurrent);
    // The preview depends on the data as well as on the cursor: an edit, a reset or a removal can
    // change what the current row shows without the cursor moving.
    connect(m_fares, &QAbstractItemModel::dataChanged, this, &EditorWindow::updateCurrent);
    connect(m_fares, &QAbstractItemModel::modelReset, this, &EditorWindow::updateCurrent);
    connect(m_fares, &QAbstractItemModel::rowsRemoved, this, &EditorWindow::updateCurrent);
    resize(1400, 760);
    // Comes last because it needs the widgets built above, m_tapeBox among them, and because the
    // connections then bring the preview up to date.
    newRoute();
}

// takeCentralWidget hands ownership to the caller, so this delete destroys the splitter with both
// views and the preview while the members still exist, and the base class finds no central widget
// left to delete.
EditorWindow::~EditorWindow()
{
    // The views go first: a cell editor still open hands its text to the models, whose
    // undo stack must still be there.
    delete takeCentralWidget();
}

// Builds the announcement side and sets m_tapeBox, which newRoute, openRoute, saveAs and
// applyImport rely on; it therefore has to run before the constructor calls newRoute.
QWidget* EditorWindow::buildTapePane()
{
    m_tapeView->setObjectName(QStringLiteral("tapeTable"));
    m_tapeView->setModel(m_tape);
    m_tapeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tapeView->horizontalHeader()->setSectionResizeMode(TapeModel::Text, QHeaderView::Stretch);
    m_tapeView->setColumnWidth(TapeModel::StepFlag, 48);
    m_tapeView->setColumnWidth(TapeModel::SoundFlag, 48);

    auto* add = new QPushButton(QStringLiteral("追加(&J)"));
    add->setObjectName(QStringLiteral("tapeAdd"));
    auto* remove = new QPushButton(QStringLiteral("削除(&R)"));
    remove->setObjectName(QStringLiteral("tapeRemove"));
    auto* listenButton = new QPushButton(QStringLiteral("試聴(&L)"));
    listenButton->setObjectName(QStringLiteral("tapeListen"));
    auto* stop = new QPushButton(QStringLiteral("■"));
    stop->setObjectName(QStringLiteral("tapeStop"));
    connect(add, &QPushButton::clicked, this, [this] {
        const QModelIndex current = m_tapeView->currentIndex();
        // New entries go below the current one, or to the end when there is none.
        const int row = current.isValid() ? current.row() + 1 : m_tape->rowCount();
        // The model may refuse the entry; the cursor then stays where it is.
        if (m_tape->insertEntry(row))
            m_tapeView->setCurrentIndex(m_tape->index(row, TapeModel::Text));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const QModelIndex current = m_tapeView->currentIndex();
        if (current.isValid())
            m_tape->removeEntry(current.row());
    });
    connect(listenButton, &QPushButton::clicked, this, &EditorWindow::listen);
    connect(stop, &QPushButton::clicked, this, [this] {
        // The engine is made at the first listening, so before that there is nothing to stop.
        if (m_speech)
            m_speech->stop();
    });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, remove, listenButton, stop})
        buttons->addWidget(b);
    buttons->addStretch();
    // Whether this box is enabled doubles as the record that the list was read whole: openRoute
    // disables it for a partial list, and saveAs and applyImport ask it before they touch the
    // list.
    m_tapeBox = new QGroupBox(QStringLiteral("放送データ"));
    m_tapeBox->setObjectName(QStringLiteral("tapeBox"));
    auto* layout = new QVBoxLayout(m_tapeBox);
    layout->addWidget(m_tapeView);
    layout->addLayout(buttons);
    return m_tapeBox;
}

void EditorWindow::buildMenus()
{
    // The slot may be a lambda or a member function; both are connected with the window as
    // receiver, so the connection ends with the window.
    auto addAction = [this](QMenu* menu, const QString& text, const QKeySequence& key, auto slot) {
        QAction* action = menu->addAction(text);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    // newRoute does not ask about unsaved changes itself, so the question has to come first.
    addAction(file, QStringLiteral("新規(&N)"), QKeySequence::New, [this] {
        if (settleUnsaved())
            newRoute();
    });
    addAction(file, QStringLiteral("開く(&O)..."), QKeySequence::Open, &EditorWindow::openWithDialog);
    addAction(file, QStringLiteral("GTFSから読み込む(&G)..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G),
              &EditorWindow::importGtfs);
    addAction(file, QStringLiteral("保存(&S)"), QKeySequence::Save, &EditorWindow::save);
    // Written out: the platform's SaveAs binding is empty on many Linux desktops.
    addAction(file, QStringLiteral("名前を付けて保存(&A)..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
              &EditorWindow::saveWithDialog);
    file->addSeparator();
    addAction(file, QStringLiteral("終了(&X)"), QKeySequence::Quit, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    // Actions made by the undo stack enable and disable themselves and add the name of the next
    // command to their text.
    QAction* undo = m_undo.createUndoAction(this, QStringLiteral("元に戻す"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = m_undo.createRedoAction(this, QStringLiteral("やり直し"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    addAction(edit, QStringLiteral("コピー(&C)"), QKeySequence::Copy, &EditorWindow::copyCells);
    addAction(edit, QStringLiteral("貼り付け(&P)"), QKeySequence::Paste, &EditorWindow::pasteCells);
    addAction(edit, QStringLiteral("下方向へコピー(&D)"), QKeySequence(Qt::CTRL | Qt::Key_D), &EditorWindow::fillDown);
    addAction(edit, QStringLiteral("消去(&L)"), QKeySequence::Delete, &EditorWindow::clearCells);

    QMenu* stops = menuBar()->addMenu(QStringLiteral("停留所(&T)"));
    addAction(stops, QStringLiteral("停留所を下に挿入(&I)"), QKeySequence(Qt::CTRL | Qt::Key_I), &EditorWindow::insertStop);
    addAction(stops, QStringLiteral("停留所を削除(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Minus), &EditorWindow::removeStops);
    addAction(stops, QStringLiteral("停留所を複製(&C)"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
              &EditorWindow::duplicateStops);
    // The same method serves both directions; the sign says which way the rows go.
    addAction(stops, QStringLiteral("上へ移動(&U)"), QKeySequence(Qt::ALT | Qt::Key_Up), [this] { moveStops(-1); });
    addAction(stops, QStringLiteral("下へ移動(&D)"), QKeySequence(Qt::ALT | Qt::Key_Down), [this] { moveStops(1); });
    stops->addSeparator();
    addAction(stops, QStringLiteral("運賃を自動入力(&F)..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
              &EditorWindow::autoFill);

    QMenu* view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    QAction* all = view->addAction(QStringLiteral("全列表示(&A)"));
    all->setObjectName(QStringLiteral("showAllColumns"));
    all->setCheckable(true);
    connect(all, &QAction::toggled, this, &EditorWindow::showAllColumns);
}

// Drops the current route without asking; a caller with possible changes has to go through
// settleUnsaved first.
void EditorWindow::newRoute()
{
    m_farePath.clear();
    m_tapePath.clear();
    // One blank stop, so that there is a row to type into at once.
    m_fares->reset(EditRows(1));
    m_tape->reset({});
    // The route before may have had a partly read list and a disabled box; an empty new list is
    // whole by definition.
    m_tapeBox->setEnabled(true);
    m_table->setCurrentIndex(m_fares->index(0, FareColumns::Name));
    // Called directly because the name changes here even when the clean state, whose signal also
    // leads there, does not.
    updateTitle();
}

// Loads the fare file, its announcement list and its stop values. A fare file that cannot be read
// ends the call with false and leaves the table, the list and the paths as they were; trouble with
// the two side files brings a warning and the route still opens. Unsaved changes are not asked
// about here.
bool EditorWindow::openRoute(const QString& farePath, const QString& tapePath)
{
    // What a save killed before it could put its new file in place left beside the files.
    const QString tape = tapePath.isEmpty() ? defaultTapePath(farePath) : tapePath;
    for (const QString& path : {farePath, StopsFile::pathFor(farePath), tape})
        SaveLeftovers::removeStale(path);
    const FareFile::ReadResult read = FareFile::readFile(farePath);
    // A file that counts no stops opens as an empty table to be filled in.
    if (!read.ok() && read.failure != FareFile::ReadResult::Failure::Empty) {
        MessageBox::show(this, readFailureText(farePath, read), MessageBox::Buttons::Ok, MessageBox::Icon::Error);
        return false;
    }
    TapeEntries entries;
    // A missing list counts as complete, so a new one can be typed and saved under the same path.
    bool tapeComplete = true;
    if (QFileInfo::exists(tape)) {
        const TapeFile::Result list = TapeFile::read(tape);
        // A list read only in part is shown but never written back, so that saving the
        // route cannot cut off the announcements that could not be read.
        tapeComplete = list.outcome == TapeFile::Outcome::Loaded;
        // Size is tested before completeness, since such a list needs a message of its own: there
        // is no line at which the reading stopped.
        if (list.tooLarge)
            MessageBox::show(this, QStringLiteral("放送データ %1 は大きすぎるので読みません（%2バイトまで）。\n"
                                                  "この放送データは編集も保存もしません。")
                                       .arg(QDir::toNativeSeparators(tape)).arg(TapeFile::MaxFileBytes),
                             MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        else if (!tapeComplete)
            MessageBox::show(this, QStringLiteral("放送データ %1 を最後まで読めませんでした。\n"
                                                  "%2行目で止まりました。この放送データは編集も保存もしません。")
                                       .arg(QDir::toNativeSeparators(tape)).arg(list.position),
                             MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        entries = list.entries;
    }
    m_tapeBox->setEnabled(tapeComplete);
    // The paths change here, after the last early return, so that they keep matching the route
    // shown.
    m_farePath = farePath;
    m_tapePath = tape;
    const StopsFile::ReadResult stops = StopsFile::readFor(farePath);
    if (stops.failure)
        MessageBox::show(this, QStringLiteral("停留所の時刻と位置 %1 を読めませんでした。\n%2")
                                   .arg(QDir::toNativeSeparators(StopsFile::pathFor(farePath)), *stops.failure),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
    // The table is made from the fare rows and the stop values together, so both have to be read
    // before this reset.
    m_fares->reset(editRowsOf(read.rows, stops.stops));
    m_tape->reset(std::move(entries));
    m_table->setCurrentIndex(m_fares->index(0, FareColumns::Name));
    updateTitle();
    return true;
}

// Drops the last suffix alone: 12.hy3 gives the base name 12, and a.b.hy3 gives a.b.
QString EditorWindow::defaultTapePath(const QString& farePath) const
{
    const QFileInfo info(farePath);
    return TapeFile::pathFor(info.absolutePath() + '/', info.completeBaseName());
}

bool EditorWindow::save()
{
    if (m_farePath.isEmpty())
        return saveWithDialog();
    return saveAs(m_farePath);
}

// Saves the route under the given name. The order matters: problems in the data, targets that
// cannot be replaced and the user's consent are settled before the first write. The paths and the
// clean mark change after the last write has succeeded, so after a failure the window still names
// the old file and the changes still count as unsaved.
bool EditorWindow::saveAs(const QString& farePath)
{
    const QStringList problems = m_fares->problems() + m_tape->problems();
    if (!problems.isEmpty()) {
        MessageBox::show(this, problemsText(problems), MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return false;
    }
    // The announcement list goes with the fare file; a new name takes the new route's list.
    const bool newName = farePath != m_farePath;
    // Under the same name the list keeps the path it was opened from, which openRoute may have
    // been given separately and which need not be the default one.
    const QString tapePath = (!newName && !m_tapePath.isEmpty()) ? m_tapePath : defaultTapePath(farePath);
    const QString stopsPath = StopsFile::pathFor(farePath);
    StopsFile::Stops stops;
    for (const EditRow& r : m_fares->rows())
        stops.push_back(r.stop);
    const bool anyStopValue = std::any_of(stops.begin(), stops.end(), [](const auto& s) { return !s.isEmpty(); });
    // An empty list or no stop values replace a file only where the user emptied them:
    // never the files of another route that this one is saved over.
    const bool writeTape = m_tapeBox->isEnabled()
                           && (m_tape->rowCount() > 0 || (tapePath == m_tapePath && QFileInfo::exists(tapePath)));
    // Under its own name the route hands over its stop values even when they are all empty, so
    // that clearing them also takes effect on disk.
    const bool writeStops = anyStopValue || !newName;
    // Without stop values the side file is only removed, never written.
    const QStringList replaced{farePath, anyStopValue ? stopsPath : QString(), writeTape ? tapePath : QString()};
    // replaceable comes first, so that nobody is asked to confirm a save that cannot go through.
    // Saving under the route's own name is not asked about.
    if (!replaceable(replaced) || (newName && !replacingConfirmed(replaced)))
        return false;
    // Leftovers are cleared away after the user has agreed, so a refused save deletes nothing.
    for (const QString& path : {farePath, stopsPath, tapePath})
        SaveLeftovers::removeStale(path);
    // failure keeps the first reason: a later file is written only while it is still empty.
    std::optional<QString> failure = FareFile::writeFile(farePath, m_fares->fareRows());
    if (!failure && writeStops)
        failure = StopsFile::writeFor(farePath, stops);
    if (!failure && writeTape)
        failure = TapeFile::writeFile(tapePath, m_tape->entries());
    if (failure) {
        MessageBox::show(this, QStringLiteral("保存できませんでした。\n") + *failure, MessageBox::Buttons::Ok,
                         MessageBox::Icon::Error);
        return false;
    }
    m_farePath = farePath;
    m_tapePath = tapePath;
    // Marks the present state as the saved one; undoing past this point makes the route count as
    // changed again.
    m_undo.setClean();
    updateTitle();
    // What the board will show oddly is worth a word, though the file is fine.
    const std::vector<FareFile::Problem> notes = FareFile::review(m_fares->fareRows());
    // Just the first remark is shown, as the status bar has a single line.
    statusBar()->showMessage(QStringLiteral("保存しました。") + (notes.empty() ? QString() : QStringLiteral("注意：") + notes.front().what));
    return true;
}

// A file of the save that cannot be replaced is named before any is written, so that a
// save is never left half done (a new fare file beside its old list).
bool EditorWindow::replaceable(const QStringList& paths)
{
    for (const QString& path : paths) {
        // An empty path stands for a file that this save does not write.
        if (path.isEmpty())
            continue;
        if (const std::optional<FileWrite::Error> refused = FileWrite::refusal(path)) {
            MessageBox::show(this, QStringLiteral("保存できませんでした。\n") + refused->text(), MessageBox::Buttons::Ok,
                             MessageBox::Icon::Error);
            return false;
        }
    }
    return true;
}

// Asks once for all the files that exist already instead of once for each, and does not ask at all
// when there are none.
bool EditorWindow::replacingConfirmed(const QStringList& paths)
{
    QStringList existing;
    for (const QString& path : paths)
        if (!path.isEmpty() && QFileInfo::exists(path))
            existing << QDir::toNativeSeparators(path);
    if (existing.isEmpty())
        return true;
    const MessageBox::Answer answer = MessageBox::show(
        this, QStringLiteral("次のファイルはすでにあります。置き換えますか？\n") + existing.join(QLatin1Char('\n')),
        MessageBox::Buttons::YesNo, MessageBox::Icon::Question, QStringLiteral("運賃データエディタ"));
    // An answer other than Yes counts as a refusal.
    return answer == MessageBox::Answer::Yes;
}

void EditorWindow::openWithDialog()
{
    // Settled before a file is chosen, so cancelling the file dialog afterwards leaves the current
    // route open.
    if (!settleUnsaved())
        return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("運賃データを開く"), QFileInfo(m_farePath).absolutePath(), FareFilter);
    if (!path.isEmpty())
        openRoute(path);
}

bool EditorWindow::saveWithDialog()
{
    // Every file the save replaces is asked about at once, after the name is chosen.
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("運賃データを保存"), m_farePath, FareFilter,
                                                nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return false;
    // The suffix is added before saveAs looks for existing files; added later, the question about
    // replacing would be about the wrong name. A typed 12 becomes 12.hy3, while 12.txt stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".hy3");
    return saveAs(path);
}

// True means that the caller may drop the current route: it has no unsaved changes, they have just
// been saved, or the user gave them up.
bool EditorWindow::settleUnsaved()
{
    if (m_undo.isClean())
        return true;
    const MessageBox::Answer answer = MessageBox::show(
        this, QStringLiteral("%1 への変更を保存しますか？").arg(m_farePath.isEmpty() ? QStringLiteral("無題") : QFileInfo(m_farePath).fileName()),
        MessageBox::Buttons::SaveDiscardCancel, MessageBox::Icon::Question, QStringLiteral("運賃データエディタ"));
    // A save that fails or is cancelled returns false, which also stops the close, the opening or
    // the new route that asked.
    if (answer == MessageBox::Answer::Save)
        return save();
    return answer == MessageBox::Answer::Discard;
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (settleUnsaved()) {
        // Speech is stopped once closing is certain; a cancelled close lets it go on.
        if (m_speech)
            m_speech->stop();
        event->accept();
    } else {
        event->ignore();
    }
}

void EditorWindow::updateTitle()
{
    const QString name = m_farePath.isEmpty() ? QStringLiteral("無題") : QFileInfo(m_farePath).fileName();
    // Qt shows the mark for unsaved changes in place of [*], and setWindowModified has an effect
    // on the title only with it there.
    setWindowTitle(QStringLiteral("%1[*] - 運賃データエディタ").arg(name));
    setWindowModified(!m_undo.isClean());
}

void EditorWindow::updateCurrent()
{
    const QModelIndex current = m_table->currentIndex();
    // Without a usable current row, as in an empty table, rows() must not be indexed; the preview
    // and the status bar are cleared instead.
    if (!current.isValid() || current.row() >= m_fares->rowCount()) {
        m_preview->clear();
        statusBar()->clearMessage();
        return;
    }
    // Rows count from 0 and stops from 1: row 0 is shown as stop 1.
    m_preview->showStop(m_fares->rows()[current.row()].fare, current.row() + 1);
    // The text for the current cell replaces whatever message stood there before, including the
    // one after a save.
    statusBar()->showMessage(m_fares->data(current, FareTableModel::ProblemRole).toString());
}

// Gives the cells a command acts on, as a rectangle with columns as x and rows as y: left() is the
// first column and top() the first row. A null rectangle means that there is neither a selection
// nor a cursor, and callers have to test for it.
QRect EditorWindow::selectedBlock() const
{
    // A cursor moved away from the selection (Ctrl with the arrow keys) is where the
    // user is working, so the commands act on it.
    const QModelIndexList selected = m_table->selectionModel()->selectedIndexes();
    const QModelIndex current = m_table->currentIndex();
    if (selected.isEmpty() || (current.isValid() && !m_table->selectionModel()->isSelected(current)))
        return current.isValid() ? QRect(current.column(), current.row(), 1, 1) : QRect();
    // Grows to the rectangle around the selected cells. Column 1, row 2 and column 3, row 5
    // together give columns 1 to 3 and rows 2 to 5, including cells in between that are not
    // selected.
    QRect block;
    for (const QModelIndex& i : selected)
        block |= QRect(i.column(), i.row(), 1, 1);
    return block;
}

// The rows of the selected block, both ends included. When it returns false, first and last are
// left unchanged.
bool EditorWindow::selectedRows(int& first, int& last) const
{
    const QRect block = selectedBlock();
    if (block.isNull())
        return false;
    first = block.top();
    last = block.bottom();
    return true;
}

void EditorWindow::selectRows(int first, int last)
{
    // Without a current cell the column is -1, which is raised to 0 so that the index is valid.
    const int column = std::max(m_table->currentIndex().column(), 0);
    // The cursor has to be set before the rows are selected: setting it changes the selection, so
    // in the other order the full rows would not stay selected.
    m_table->setCurrentIndex(m_fares->index(first, column));
    m_table->selectionModel()->select(QItemSelection(m_fares->index(first, 0), m_fares->index(last, m_fares->columnCount() - 1)),
                                      QItemSelectionModel::ClearAndSelect);
}

void EditorWindow::copyCells()
{
    const QRect block = selectedBlock();
    if (block.isNull())
        return;
    QList<QStringList> cells;
    for (int r = block.top(); r <= block.bottom(); ++r) {
        QStringList row;
        // Hidden columns are left out, so the copied text holds what the user sees. A block that
        // spans them comes out narrower than the selection.
        for (int c = block.left(); c <= block.right(); ++c)
            if (!m_table->isColumnHidden(c))
                row << m_fares->textAt(r, c);
        cells << row;
    }
    QApplication::clipboard()->setText(TabBlock::toText(cells));
}

// Paste goes where the focus is: the announcement list or the fare table.
void EditorWindow::pasteCells()
{
    // The announcement list has its own rules for pasting, so it branches off before the limits
    // and the selection of the fare table come into play.
    if (m_tapeView->hasFocus()) {
        pasteIntoTape();
        return;
    }
    // A whole route of full rows is about 250 000 characters, and no cell holds more than
    // a stop name: anything beyond is refused before it is taken apart.
    constexpr qsizetype MaxPasteCharacters = 1024 * 1024;
    const QString text = QApplication::clipboard()->text();
    // Used for both limits, the whole text and a single cell, since the message names both.
    const auto tooLarge = [this] {
        MessageBox::show(this, QStringLiteral("貼り付ける文字が多すぎます（一度に%1文字、一つの欄に%2文字まで）。")
                                   .arg(MaxPasteCharacters)
                                   .arg(FareFile::MaxNameBytes),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
    };
    if (text.size() > MaxPasteCharacters) {
        tooLarge();
        return;
    }
    QList<QStringList> cells = TabBlock::fromText(text);
    // size() counts UTF-16 units and not bytes, so this is a rough bound that keeps oversized
    // cells out.
    for (const QStringList& row : cells)
        for (const QString& cell : row)
            if (cell.size() > FareFile::MaxNameBytes) {
                tooLarge();
                return;
            }
    const QRect block = selectedBlock();
    if (cells.isEmpty())
        return;
    // With neither selection nor cursor, the rows go below the last stop, starting at the first
    // column.
    const int row = block.isNull() ? m_fares->rowCount() : block.top();
    int column = block.isNull() ? 0 : block.left();
    // A block copied with its header row goes into the columns that the header names.
    if (const std::optional<int> named = TabBlock::headerColumn(cells.front())) {
        // The header replaces the column of the selection but not its row. It is then removed, or
        // it would be pasted as a stop, and a header alone pastes nothing.
        column = *named;
        cells.removeFirst();
        if (cells.isEmpty())
            return;
    }
    // One value pasted into a larger selection fills all of it, as spreadsheets do.
    if (cells.size() == 1 && cells[0].size() == 1 && !block.isNull() && block.width() * block.height() > 1)
        cells = QList<QStringList>(block.height(), QStringList(block.width(), cells[0][0]));
    // A false result means that the rows would go beyond the largest number of stops.
    if (!m_fares->setTexts(row, column, cells, QStringLiteral("貼り付け"))) {
        MessageBox::show(this, QStringLiteral("停留所は%1までしか入りません。").arg(FareFile::MaxRows),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return;
    }
    // Selects what was pasted. The last column is start plus width less one: three cells from
    // column 5 end at column 7, and a block reaching past the table is cut to its last column. The
    // width is taken from the first row.
    m_table->selectionModel()->select(
        QItemSelection(m_fares->index(row, column),
                       m_fares->index(row + int(cells.size()) - 1,
                                      std::min<int>(column + int(cells[0].size()), m_fares->columnCount()) - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void EditorWindow::pasteIntoTape()
{
    const QList<QStringList> cells = TabBlock::fromText(QApplication::clipboard()->text());
    if (cells.isEmpty())
        return;
    const QModelIndex at = m_tapeView->currentIndex();
    // Without a cursor the lines are added at the end, starting in the text column.
    const int row = at.isValid() ? at.row() : m_tape->rowCount();
    const int column = at.isValid() ? at.column() : TapeModel::Text;
    // The model refuses the paste when something other than a number would land in a flag column.
    if (!m_tape->setTexts(row, column, cells))
        MessageBox::show(this, QStringLiteral("フラグの欄には数字しか入りません。"), MessageBox::Buttons::Ok,
                         MessageBox::Icon::Warning);
}

// The first row of the block is the source for the rows below it. A single row has nothing to
// fill, so the command then does nothing.
void EditorWindow::fillDown()
{
    const QRect block = selectedBlock();
    if (block.isNull() || block.height() < 2)
        return;
    QStringList top;
    for (int c = block.left(); c <= block.right(); ++c)
        top << m_fares->textAt(block.top(), c);
    // Five selected rows get four copies, starting at the second row.
    m_fares->setTexts(block.top() + 1, block.left(), QList<QStringList>(block.height() - 1, top),
                      QStringLiteral("下方向へコピー"));
}

void EditorWindow::clearCells()
{
    const QRect block = selectedBlock();
    if (block.isNull())
        return;
    // Clearing is a paste of empty texts over the block, so it goes through the same checks in the
    // model as typed text.
    m_fares->setTexts(block.top(), block.left(),
                      QList<QStringList>(block.height(), QStringList(block.width(), QString())),
                      QStringLiteral("消去"));
}

void EditorWindow::insertStop()
{
    // Below the selection, so that a route is typed from its first stop to its last.
    int first = 0, last = 0;
    // The selection may span several stops; the new one goes below the last of them. Without a
    // selection it goes to the end of the table.
    const int at = selectedRows(first, last) ? last + 1 : m_fares->rowCount();
    if (!m_fares->insertStops(at, 1))
        return;
    selectRows(at, at);
    // The new stop's name is what is typed next.
    m_table->setCurrentIndex(m_fares->index(at, FareColumns::Name));
    // Moving the cursor to the name has changed the selection, so the whole row is selected once
    // more.
    m_table->selectionModel()->select(QItemSelection(m_fares->index(at, 0), m_fares->index(at, m_fares->columnCount() - 1)),
                                      QItemSelectionModel::ClearAndSelect);
}

void EditorWindow::removeStops()
{
    int first = 0, last = 0;
    // The conditions run in order: the rows are known before they are removed, and a row is
    // selected only if one is left. With rows 3 and 4 removed from five stops, three remain and
    // row 2 is selected, the nearest one still there.
    if (selectedRows(first, last) && m_fares->removeStops(first, last) && m_fares->rowCount() > 0)
        selectRows(std::min(first, m_fares->rowCount() - 1), std::min(first, m_fares->rowCount() - 1));
}

void EditorWindow::duplicateStops()
{
    int first = 0, last = 0;
    // The copies come right below the originals and are selected: for rows 2 to 4 these are rows 5
    // to 7.
    if (selectedRows(first, last) && m_fares->duplicateStops(first, last))
        selectRows(last + 1, last + 1 + (last - first));
}

void EditorWindow::moveStops(int by)
{
    int first = 0, last = 0;
    // The selection travels with the stops, so pressing the key again moves the same ones further.
    // When the model refuses the move, the selection stays.
    if (selectedRows(first, last) && m_fares->moveStops(first, last, by))
        selectRows(first + by, last + by);
}

void EditorWindow::autoFill()
{
    AutoFillDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The result is held apart from the table, so a rule that ends in an error changes nothing.
    FareAutoFill::Filled filled = FareAutoFill::apply(m_fares->rows(), dialog.rule());
    if (filled.error) {
        MessageBox::show(this, *filled.error, MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return;
    }
    // The new rows replace the whole table in one call, under one name for the undo list.
    m_fares->replace(0, m_fares->rowCount(), std::move(filled.rows), QStringLiteral("運賃を自動入力"));
}

// Three ways out leave the route untouched: the dialog is cancelled, it has no result, or the
// result carries an error.
void EditorWindow::importGtfs()
{
    GtfsImportDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::optional<Gtfs::ImportResult> imported = dialog.imported();
    if (!imported)
        return;
    if (!imported->ok()) {
        MessageBox::show(this, QStringLiteral("読み込めません。\n") + imported->error->text(), MessageBox::Buttons::Ok,
                         MessageBox::Icon::Warning);
        return;
    }
    applyImport(*imported);
}

// Replaces the stops and, where allowed, the announcement list with the imported ones, then shows
// the report. The paths stay as they are, so a later save goes to the route's present file if it
// has one.
void EditorWindow::applyImport(const Gtfs::ImportResult& imported)
{
    EditRows rows(imported.rows.size());
    // rows and details run in parallel: entry r of both describes the same stop, so details must
    // not be the shorter one.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r].fare = imported.rows[r];
        const Gtfs::RowDetail& detail = imported.details[r];
        // Filled in by position, so the order has to match the members of StopsFile::Stop.
        rows[r].stop = {detail.arrival, detail.departure, detail.latitude, detail.longitude, detail.km};
    }
    QStringList report = imported.report.lines(imported.rows);
    const QString what = QStringLiteral("GTFSから読み込む");
    // The macro joins both changes, so one undo takes back the table and the list together. It has
    // to be closed by endMacro below on every path, so no return may come in between.
    m_undo.beginMacro(what);
    m_fares->replace(0, m_fares->rowCount(), std::move(rows), what);
    // A list that could be read only in part is never written back; it is not replaced
    // either, so that undoing the import cannot bring it back as if it were whole.
    if (m_tapeBox->isEnabled())
        m_tape->change(imported.tape, what);
    else
        report << QStringLiteral("放送用データは一部しか読めなかったため置き換えていません。");
    m_undo.endMacro();
    // The report pane is made at the first import and reused afterwards; show() below brings it
    // back if the user has closed it.
    if (!m_reportDock) {
        m_report = new QPlainTextEdit;
        m_report->setObjectName(QStringLiteral("gtfsReport"));
        m_report->setReadOnly(true);
        m_reportDock = new QDockWidget(QStringLiteral("読み込みの報告"), this);
        m_reportDock->setObjectName(QStringLiteral("gtfsReportDock"));
        m_reportDock->setWidget(m_report);
        addDockWidget(Qt::BottomDockWidgetArea, m_reportDock);
    }
    m_report->setPlainText(report.join(QLatin1Char('\n')));
    m_reportDock->show();
    m_table->setCurrentIndex(m_fares->index(0, FareColumns::Name));
}

// Hides or shows the data columns after the first ShownData. Data columns count from 1 here, and
// ofData turns such a number into a table column.
void EditorWindow::showAllColumns(bool all)
{
    for (int k = FareColumns::ShownData + 1; k <= FareFile::ColumnCount; ++k)
        m_table->setColumnHidden(FareColumns::ofData(k), !all);
}

// Makes the engine on first use and keeps it, so a session without listening never sets it up.
// Code that merely wants to stop the speech tests m_speech instead, so as not to create an engine
// for that.
SpeechEngine& EditorWindow::speech()
{
    if (!m_speech) {
        SpeechEngine::Paths paths;
        // The voice the simulator speaks with, as set in its voice dialog.
        paths.voiceSettingsFile = ProgramInfo::simulatorSideFilePath(QStringLiteral(".voice.ini"));
        m_speech = std::make_unique<SpeechEngine>(paths);
    }
    return *m_speech;
}

// Speaks the current entry of the list. The checks go from cheap to costly: a current entry, then
// the audio device, and the engine last.
void EditorWindow::listen()
{
    const QModelIndex current = m_tapeView->currentIndex();
    if (!current.isValid())
        return;
    // Without an audio device the synthesis would run and nothing be heard.
    if (!AudioDevice::ensureOpen()) {
        MessageBox::show(this, QStringLiteral("音声出力装置を開けないため、試聴の音は鳴りません。"),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return;
    }
    // The first call may create the engine, so whether it can speak is known only from here on.
    SpeechEngine& engine = speech();
    if (!engine.isAvailable()) {
        MessageBox::show(this, QStringLiteral("音声合成が使えないため試聴できません。"), MessageBox::Buttons::Ok,
                         MessageBox::Icon::Warning);
        return;
    }
    // The row was checked above to belong to a valid entry, so the list can be indexed directly.
    engine.speak(m_tape->entries()[current.row()].text);
}
