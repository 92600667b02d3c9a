/*
 * Reads a feed on a worker thread and lets the user pick one stop pattern from it. openFeed clears
 * the old state and starts readFeed; when the thread has finished, its result becomes m_read on
 * the window's thread and showRead fills the table. Filter and selection then work on m_read
 * alone: applyFilter keeps a visible row selected, the selection signal runs showStops, and that
 * enables the import button. The import itself happens when imported() is called, not when the
 * dialog is accepted.
 */
#include "editor/GtfsImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <array>

// The outcome of one read: either feed is set, with its patterns, or error says why it is not.
struct GtfsImportDialog::Read {
    std::optional<Gtfs::Feed> feed;
    // Table row n shows patterns[n], so the table must not be sorted or have rows inserted on its
    // own.
    std::vector<Gtfs::Pattern> patterns;
    QString error;
};

// Widgets are created without a parent; the layouts and the splitter hand them to the dialog. m_ok
// stays null until the button box has made its button.
GtfsImportDialog::GtfsImportDialog(QWidget* parent)
    : QDialog(parent), m_path(new QLineEdit), m_status(new QLabel), m_filter(new QLineEdit),
      m_patterns(new QTableWidget), m_stops(new QListWidget), m_tickets(new QComboBox),
      m_child(new QCheckBox(QStringLiteral("小児運賃"))), m_ok(nullptr)
{
    setObjectName(QStringLiteral("GtfsImportDialog"));
    setWindowTitle(QStringLiteral("GTFSから読み込む"));
    m_path->setObjectName(QStringLiteral("feedPath"));
    m_path->setReadOnly(true);
    m_status->setObjectName(QStringLiteral("feedStatus"));
    m_status->setWordWrap(true);
    m_filter->setObjectName(QStringLiteral("patternFilter"));
    m_filter->setPlaceholderText(QStringLiteral("絞り込み(系統番号、系統名、行先、停留所名…)"));
    m_patterns->setObjectName(QStringLiteral("patterns"));
    m_patterns->setColumnCount(9);
    m_patterns->setHorizontalHeaderLabels(Gtfs::listHeader().split(QLatin1Char('\t')));
    m_patterns->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With a single row selected, chosenTrip can take the row of whichever selected item comes
    // first.
    m_patterns->setSelectionMode(QAbstractItemView::SingleSelection);
    m_patterns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_patterns->verticalHeader()->hide();
    m_patterns->horizontalHeader()->setStretchLastSection(true);
    m_stops->setObjectName(QStringLiteral("patternStops"));
    m_tickets->setObjectName(QStringLiteral("tickets"));
    // The order of these entries is the order of the array in options(); change both together.
    m_tickets->addItems({QStringLiteral("自動(40までは乗車停留所ごと)"), QStringLiteral("乗車停留所ごと"),
                         QStringLiteral("運賃の同じ区間ごと")});
    m_child->setObjectName(QStringLiteral("childFares"));

    auto* zip = new QPushButton(QStringLiteral("&Zipファイル..."));
    zip->setObjectName(QStringLiteral("chooseZip"));
    auto* folder = new QPushButton(QStringLiteral("フォルダー(&D)..."));
    folder->setObjectName(QStringLiteral("chooseFolder"));
    // The choosers never become the default button: Return imports the chosen pattern.
    zip->setAutoDefault(false);
    folder->setAutoDefault(false);
    auto* source = new QHBoxLayout;
    source->addWidget(new QLabel(QStringLiteral("フィード:")));
    source->addWidget(m_path, 1);
    source->addWidget(zip);
    source->addWidget(folder);

    auto* stopsBox = new QWidget;
    auto* stopsLayout = new QVBoxLayout(stopsBox);
    stopsLayout->setContentsMargins(0, 0, 0, 0);
    stopsLayout->addWidget(new QLabel(QStringLiteral("停留所")));
    stopsLayout->addWidget(m_stops);
    auto* split = new QSplitter;
    split->addWidget(m_patterns);
    split->addWidget(stopsBox);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("整理券番号:"), m_tickets);
    form->addRow(QString(), m_child);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("読み込む"));
    m_ok->setDefault(true);
    // Disabled until showStops finds a chosen pattern.
    m_ok->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(source);
    layout->addWidget(m_status);
    layout->addWidget(m_filter);
    layout->addWidget(split, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(1100, 600);

    connect(zip, &QPushButton::clicked, this, &GtfsImportDialog::chooseZip);
    connect(folder, &QPushButton::clicked, this, &GtfsImportDialog::chooseFolder);
    connect(m_filter, &QLineEdit::textChanged, this, &GtfsImportDialog::applyFilter);
    connect(m_patterns, &QTableWidget::itemSelectionChanged, this, &GtfsImportDialog::showStops);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

GtfsImportDialog::~GtfsImportDialog()
{
    // Blocks until a read still under way has ended, so no thread goes on reading after the dialog
    // is gone.
    if (m_worker)
        m_worker->wait();
}

void GtfsImportDialog::chooseZip()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("GTFSフィードを選ぶ"), m_path->text(),
                                                      QStringLiteral("GTFSフィード (*.zip);;すべてのファイル (*)"));
    // A cancelled chooser gives an empty path and leaves the present feed in place.
    if (!path.isEmpty())
        openFeed(path);
}

void GtfsImportDialog::chooseFolder()
{
    const QString path = QFileDialog::getExistingDirectory(this, QStringLiteral("GTFSフィードのフォルダーを選ぶ"), m_path->text());
    if (!path.isEmpty())
        openFeed(path);
}

void GtfsImportDialog::openFeed(const QString& path)
{
    if (m_worker)
        return; // one feed at a time; the choosers stay usable afterwards
    m_path->setText(path);
    m_status->setText(QStringLiteral("読み込み中…"));
    m_patterns->setRowCount(0);
    m_stops->clear();
    m_ok->setEnabled(false);
    // Without m_read, chosenTrip() gives -1, so nothing can be imported while the new feed is
    // being read.
    m_read.reset();
    // A shared slot for the result. Both lambdas hold it, so it outlives whichever is destroyed
    // first, and the worker needs no access to the dialog.
    auto pending = std::make_shared<std::shared_ptr<Read>>();
    m_worker = QThread::create([pending, path] { *pending = readFeed(path); });
    // With this as context the handler runs on the dialog's thread, and only after the worker has
    // ended, so the slot needs no lock.
    connect(m_worker, &QThread::finished, this, [this, pending] {
        m_worker->deleteLater();
        // A null m_worker is what lets openFeed accept the next feed.
        m_worker = nullptr;
        m_read = *pending;
        showRead();
        emit loaded();
    });
    // Started after the connection is made, so that even a very quick read is noticed.
    m_worker->start();
}

void GtfsImportDialog::showRead()
{
    // The table is still empty and the import button disabled from openFeed, so only the reason
    // has to be shown.
    if (!m_read->feed) {
        m_status->setText(m_read->error);
        return;
    }
    const Gtfs::Feed& feed = *m_read->feed;
    m_patterns->setRowCount(int(m_read->patterns.size()));
    for (int row = 0; row < int(m_read->patterns.size()); ++row) {
        // One tab-separated line becomes one row. applyFilter reads the item of each column, so
        // the line has to give a cell for all nine.
        const QStringList cells = Gtfs::listLine(feed, m_read->patterns[std::size_t(row)]).split(QLatin1Char('\t'));
        for (int column = 0; column < cells.size(); ++column)
            m_patterns->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    m_patterns->resizeColumnsToContents();
    m_status->setText(QStringLiteral("停車パターン %1").arg(m_read->patterns.size()));
    // Applies text typed before or during the read, and selects the first pattern shown.
    applyFilter();
    m_filter->setFocus();
}

// Shows a row when any of its cells contains the text, in upper or lower case; blank text shows
// them all.
void GtfsImportDialog::applyFilter()
{
    const QString text = m_filter->text().trimmed();
    for (int row = 0; row < m_patterns->rowCount(); ++row) {
        bool shown = text.isEmpty();
        for (int column = 0; !shown && column < m_patterns->columnCount(); ++column)
            shown = m_patterns->item(row, column)->text().contains(text, Qt::CaseInsensitive);
        m_patterns->setRowHidden(row, !shown);
    }
    // The choice follows the filter: the first pattern left when the chosen one is hidden.
    if (chosenTrip() >= 0)
        return;
    // Drops a choice that is now hidden. If no row is left to select, the emptied selection makes
    // showStops clear the stops and disable the import.
    m_patterns->clearSelection();
    for (int row = 0; row < m_patterns->rowCount(); ++row)
        if (!m_patterns->isRowHidden(row)) {
            m_patterns->selectRow(row);
            return;
        }
}

// Gives an index into feed.trips, or -1 while there is no feed, no selection, or only a selected
// row that the filter hides. A result of 0 or more therefore also means that m_read and its feed
// exist, which showStops and imported() rely on.
int GtfsImportDialog::chosenTrip() const
{
    const QList<QTableWidgetItem*> chosen = m_patterns->selectedItems();
    if (!m_read || !m_read->feed || chosen.isEmpty() || m_patterns->isRowHidden(chosen.front()->row()))
        return -1;
    return m_read->patterns[std::size_t(chosen.front()->row())].firstTrip;
}

void GtfsImportDialog::showStops()
{
    m_stops->clear();
    const int trip = chosenTrip();
    m_ok->setEnabled(trip >= 0);
    if (trip < 0)
        return;
    const Gtfs::Feed& feed = *m_read->feed;
    const Gtfs::Trip& t = feed.trips[std::size_t(trip)];
    // endCall is one past the last call. A trip with firstCall 120 and endCall 123 lists calls 120
    // to 122, numbered 1 to 3.
    for (qsizetype c = t.firstCall; c < t.endCall; ++c)
        m_stops->addItem(QStringLiteral("%1  %2").arg(c - t.firstCall + 1).arg(
            Gtfs::textOf(Gtfs::shownName(feed, feed.calls[std::size_t(c)].stop))));
}

Gtfs::ImportOptions GtfsImportDialog::options() const
{
    Gtfs::ImportOptions options;
    // Entry 0 is Auto, 1 is Stop and 2 is Section. A combo box without a current entry reports -1,
    // which max turns into Auto.
    options.tickets = std::array{Gtfs::ImportOptions::Tickets::Auto, Gtfs::ImportOptions::Tickets::Stop,
                                 Gtfs::ImportOptions::Tickets::Section}[std::size_t(std::max(0, m_tickets->currentIndex()))];
    options.child = m_child->isChecked();
    return options;
}

std::optional<Gtfs::ImportResult> GtfsImportDialog::imported() const
{
    const int trip = chosenTrip();
    if (trip < 0)
        return std::nullopt;
    // Imports afresh on each call, with the options as they stand then and on the caller's thread.
    return Gtfs::importTrip(*m_read->feed, trip, options());
}

// Runs on the worker thread, so it must not touch a widget; being static, it has no dialog to
// reach.
std::shared_ptr<GtfsImportDialog::Read> GtfsImportDialog::readFeed(const QString& path)
{
    auto read = std::make_shared<GtfsImportDialog::Read>();
    auto source = Gtfs::FeedSource::open(path);
    if (auto* error = std::get_if<Gtfs::FeedError>(&source)) {
        read->error = error->text();
        return read;
    }
    auto feed = Gtfs::Feed::load(std::get<Gtfs::FeedSource>(source), Gtfs::Feed::Parts::Route);
    if (auto* error = std::get_if<Gtfs::FeedError>(&feed)) {
        read->error = error->text();
        return read;
    }
    read->feed.emplace(std::move(std::get<Gtfs::Feed>(feed)));
    // Worked out here rather than in showRead, so that this too is kept off the window's thread.
    read->patterns = Gtfs::patternsOf(*read->feed);
    return read;
}
