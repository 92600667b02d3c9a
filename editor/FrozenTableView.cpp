/*
 * Lays a second table view over the left edge of the main one and keeps the two in step. The main
 * view is the master for column widths, row heights and sideways scrolling, and its signals and
 * layout overrides pass each change on to the overlay. Vertical scrolling is tied both ways. The
 * overlay has its own widths and hidden columns, so these are set again when a model is set or
 * reset and when rows arrive.
 */
#include "editor/FrozenTableView.h"

#include <QHeaderView>
#include <QScrollBar>

FrozenTableView::FrozenTableView(int frozenColumns, QWidget* parent)
    : QTableView(parent), m_frozenColumns(frozenColumns), m_frozen(new QTableView(this))
{
    m_frozen->setObjectName(QStringLiteral("frozenColumns"));
    // Keyboard focus stays with the main view, whose moveCursor and scrollTo know about the frozen
    // columns.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both views scroll by pixel, so one scroll bar value means the same offset in each; scrollTo
    // also counts on pixels sideways.
    m_frozen->setVerticalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // Puts the main viewport beneath the overlay, which would otherwise be covered by it.
    viewport()->stackUnder(m_frozen);

    // The two connections do not chase each other, because a scroll bar signals only when its
    // value really changes.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < m_frozenColumns) {
            m_frozen->setColumnWidth(column, size);
            updateFrozenGeometry();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
}

void FrozenTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    m_frozen->setModel(model);
    // Setting a model gives each view a selection model of its own, so sharing must come after
    // both setModel calls.
    m_frozen->setSelectionModel(selectionModel());
    // Copied at this moment only: edit triggers are to be set on the main view before its model.
    m_frozen->setEditTriggers(editTriggers());
    connect(model, &QAbstractItemModel::modelReset, this, &FrozenTableView::updateFrozenColumns);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FrozenTableView::updateFrozenColumns);
    updateFrozenColumns();
}

void FrozenTableView::updateFrozenColumns()
{
    if (!model())
        return;
    for (int c = 0; c < model()->columnCount(); ++c)
        m_frozen->setColumnHidden(c, c >= m_frozenColumns);
    for (int c = 0; c < m_frozenColumns; ++c)
        m_frozen->setColumnWidth(c, columnWidth(c));
    for (int r = 0; r < model()->rowCount(); ++r)
        m_frozen->setRowHeight(r, rowHeight(r));
    updateFrozenGeometry();
}

int FrozenTableView::frozenWidth() const
{
    int width = 0;
    for (int c = 0; c < m_frozenColumns; ++c)
        width += columnWidth(c);
    return width;
}

void FrozenTableView::updateFrozenGeometry()
{
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // Starts right of the row header, inside the frame, and spans column header and viewport.
    // Frozen columns of 120 and 60 pixels make it 180 wide.
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                          viewport()->height() + horizontalHeader()->height());
}

void FrozenTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

void FrozenTableView::updateGeometries()
{
    // The base class settles header and viewport sizes first; the overlay is measured from them.
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

// Home leads to a frozen column, for which scrollTo keeps the sideways position, so the scroll bar
// has to be reset here.
QModelIndex FrozenTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // Home and Ctrl+Home go back to the first column: the scrolled part starts over.
    if (cursorAction == MoveHome)
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    return current;
}

void FrozenTableView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    // A frozen cell is always in view sideways: only its row is scrolled to.
    if (index.column() < m_frozenColumns) {
        // The base class may also move sideways to reach the cell lying under the overlay, so the
        // position is put back.
        const int sideways = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    QTableView::scrollTo(index, hint);
    // A cell scrolled to lies right of the frozen columns, not under them.
    const int hidden = frozenWidth() - visualRect(index).left();
    // With 180 pixels frozen and the cell's left edge at 100, hidden is 80; scrolling back by 80
    // puts the cell at 180, just beside the overlay.
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}
