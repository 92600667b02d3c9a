/*
 * Holds the stops as rows and serves each cell to the views as text. An edit copies the rows it
 * touches, changes the copies and hands them to replace, which pushes a ReplaceRows command; the
 * stack runs its redo at once, and that calls applyReplace, which alters m_rows and tells the
 * views. Undo takes the same way with the earlier rows. Text that does not parse is kept in the
 * row's refused map beside the last good value, so that cells, tooltips and problems() can show
 * it.
 */
#include "editor/FareTableModel.h"

#include "editor/CellText.h"
#include "editor/FareColumns.h"
#include "routedata/FareFile.h"

#include <QBrush>
#include <QColor>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

namespace {

constexpr int DataColumns = FareFile::ColumnCount;
const QColor RefusedBackground(255, 200, 200);

// One edit: rows first .. first+before.size()-1 became after.
class ReplaceRows : public QUndoCommand {
public:
    ReplaceRows(FareTableModel& model, int first, EditRows before, EditRows after, const QString& what)
        : QUndoCommand(what), m_model(model), m_first(first), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    // The count is how many rows stand at m_first now: those of m_before ahead of a redo, those of
    // m_after ahead of an undo. The two differ when stops were added or removed.
    void redo() override { m_model.applyReplace(m_first, int(m_before.size()), m_after); }
    void undo() override { m_model.applyReplace(m_first, int(m_after.size()), m_before); }

private:
    FareTableModel& m_model;
    int m_first;
    EditRows m_before;
    EditRows m_after;
};

// Data columns are titled by their number: model column 7 gives 1, column 8 gives 2.
QString columnTitle(int column)
{
    switch (column) {
    case FareColumns::Name: return QStringLiteral("停留所名");
    case FareColumns::Ticket: return QStringLiteral("整理券番号");
    case FareColumns::Arrival: return QStringLiteral("到着");
    case FareColumns::Departure: return QStringLiteral("発車");
    case FareColumns::Latitude: return QStringLiteral("緯度");
    case FareColumns::Longitude: return QStringLiteral("経度");
    case FareColumns::Km: return QStringLiteral("キロ程");
    default: return QString::number(FareColumns::dataOf(column));
    }
}

// Stores text into the stop's field of column, or calls refuse with the reason.
template <class Refuse>
void storeStopText(StopsFile::Stop& stop, int column, const QString& text, const Refuse& refuse)
{
    // The first alternative of parsed is the value. On a refusal the field keeps what it held, and
    // only the reason is passed on.
    const auto take = [&](auto parsed, auto& field) {
        if (auto* value = std::get_if<0>(&parsed))
            field = *value;
        else
            refuse(std::get<CellText::Refused>(parsed));
    };
    switch (column) {
    case FareColumns::Arrival: take(CellText::toTime(text), stop.arrival); break;
    case FareColumns::Departure: take(CellText::toTime(text), stop.departure); break;
    case FareColumns::Latitude: take(CellText::toDegrees(text, 90), stop.latitude); break;
    case FareColumns::Longitude: take(CellText::toDegrees(text, 180), stop.longitude); break;
    // Km is what remains, since storeText calls this only for Arrival to Km.
    default: take(CellText::toKm(text), stop.km); break;
    }
}

} // namespace

FareTableModel::FareTableModel(QUndoStack& undo, QObject* parent) : QAbstractTableModel(parent), m_undo(undo)
{
}

int FareTableModel::rowCount(const QModelIndex& parent) const
{
    // Cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FareTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FareColumns::FirstData + DataColumns;
}

QString FareTableModel::textAt(int row, int column) const
{
    const EditRow& r = m_rows.at(row);
    // Refused text comes before the stored value, so the user sees, and can correct, what was
    // typed.
    if (auto refused = r.refused.find(column); refused != r.refused.end())
        return refused->text;
    switch (column) {
    case FareColumns::Name: return r.fare.StopName;
    case FareColumns::Ticket: return QString::number(r.fare.TicketNumber);
    case FareColumns::Arrival: return StopsFile::timeText(r.stop.arrival);
    case FareColumns::Departure: return StopsFile::timeText(r.stop.departure);
    case FareColumns::Latitude: return CellText::ofDegrees(r.stop.latitude);
    case FareColumns::Longitude: return CellText::ofDegrees(r.stop.longitude);
    case FareColumns::Km: return CellText::ofKm(r.stop.km);
    // Columns is indexed by data column number from 1, so model column 7 reads Columns[1].
    default: return QString::number(r.fare.Columns[FareColumns::dataOf(column)]);
    }
}

std::optional<QString> FareTableModel::problemAt(int row, int column) const
{
    const EditRow& r = m_rows.at(row);
    if (auto refused = r.refused.find(column); refused != r.refused.end())
        return refused->reason;
    // Past this point only a name that has text is checked. An empty one is not marked in its
    // cell, though problems() still passes its row to the check.
    if (column != FareColumns::Name || r.fare.StopName.isEmpty())
        return std::nullopt;
    // The row is checked by itself, and only a problem tied to no data column is taken as one of
    // the name.
    for (const FareFile::Problem& p : FareFile::check({r.fare}))
        if (p.column == 0)
            return p.what;
    return std::nullopt;
}

QVariant FareTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return textAt(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(index.column() == FareColumns::Name ? Qt::AlignLeft | Qt::AlignVCenter
                                                       : Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (problemAt(index.row(), index.column()))
            return QBrush(RefusedBackground);
        return {};
    case Qt::ToolTipRole:
    case ProblemRole:
        if (auto problem = problemAt(index.row(), index.column()))
            return *problem;
        return {};
    default:
        return {};
    }
}

QVariant FareTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row n is the stop that the keypad's section n starts at.
    if (orientation == Qt::Vertical)
        return section + 1;
    return columnTitle(section);
}

Qt::ItemFlags FareTableModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool FareTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // Closing a cell's editor without a change succeeds but leaves no step on the undo stack.
    if (text == textAt(index.row(), index.column()))
        return true;
    return setTexts(index.row(), index.column(), {{text}}, QStringLiteral("入力"));
}

// Writes into the row it is given, a copy made by setTexts, and not into m_rows.
void FareTableModel::storeText(EditRow& row, int column, const QString& text) const
{
    // An earlier refusal goes first: good text then leaves the cell unmarked, and bad text enters
    // its own reason again.
    row.refused.remove(column);
    auto refuse = [&](const CellText::Refused& r) { row.refused.insert(column, {text, r.reason}); };
    if (column == FareColumns::Name) {
        row.fare.StopName = text;
    } else if (column >= FareColumns::Arrival && column <= FareColumns::Km) {
        storeStopText(row.stop, column, text, refuse);
    } else {
        const auto number = CellText::toNumber(text);
        if (auto* refused = std::get_if<CellText::Refused>(&number)) {
            refuse(*refused);
            // The number stored before stays in the row beside the refused text.
            return;
        }
        const std::int16_t n = std::get<std::int16_t>(number);
        if (column == FareColumns::Ticket)
            row.fare.TicketNumber = n;
        else
            row.fare.Columns[FareColumns::dataOf(column)] = n;
    }
}

bool FareTableModel::setTexts(int row, int column, const QList<QStringList>& block, const QString& what)
{
    // A row equal to rowCount() is allowed and appends the whole block.
    if (block.isEmpty() || row < 0 || row > rowCount() || column < 0 || column >= columnCount())
        return false;
    const int end = row + int(block.size());
    if (end > FareFile::MaxRows)
        return false;
    // Counts the rows of the block that already exist. With 10 stops and a block of 5 rows from
    // row 8, end is 13 and existing is min(13, 10) - 8 = 2; resize then adds 3 default rows, and
    // replace swaps 2 rows for 5.
    const int existing = std::min<int>(end, rowCount()) - row;
    // Starting from copies keeps the cells that the block does not cover and leaves the table
    // untouched until the command runs.
    EditRows after(m_rows.begin() + row, m_rows.begin() + row + existing);
    after.resize(block.size());
    for (qsizetype r = 0; r < block.size(); ++r)
        for (qsizetype c = 0; c < block[r].size() && column + c < columnCount(); ++c)
            storeText(after[r], column + int(c), block[r][c]);
    replace(row, existing, std::move(after), what);
    return true;
}

bool FareTableModel::insertStops(int row, int count)
{
    if (row < 0 || row > rowCount() || count <= 0 || rowCount() + count > FareFile::MaxRows)
        return false;
    // Replacing no rows makes this a pure insertion; a row equal to rowCount() appends.
    replace(row, 0, EditRows(count), QStringLiteral("停留所の挿入"));
    return true;
}

bool FareTableModel::removeStops(int first, int last)
{
    if (first < 0 || last < first || last >= rowCount())
        return false;
    replace(first, last - first + 1, {}, QStringLiteral("停留所の削除"));
    return true;
}

bool FareTableModel::duplicateStops(int first, int last)
{
    if (first < 0 || last < first || last >= rowCount() || rowCount() + (last - first + 1) > FareFile::MaxRows)
        return false;
    EditRows copies(m_rows.begin() + first, m_rows.begin() + last + 1);
    replace(last + 1, 0, std::move(copies), QStringLiteral("停留所の複製"));
    return true;
}

bool FareTableModel::moveStops(int first, int last, int by)
{
    if (first < 0 || last < first || last >= rowCount() || (by != -1 && by != 1))
        return false;
    if ((by < 0 && first == 0) || (by > 0 && last == rowCount() - 1))
        return false;
    // The moved block and the stop it passes trade places.
    const int start = by < 0 ? first - 1 : first;
    // Moving rows 3..4 up takes rows 2..4, moving them down takes rows 3..5: the span is one row
    // longer than the block.
    EditRows span(m_rows.begin() + start, m_rows.begin() + last + 2 - (by < 0 ? 1 : 0));
    // Up sends the passed stop from the front of the span to its end; down brings it from the end
    // to the front.
    if (by < 0)
        std::rotate(span.begin(), span.begin() + 1, span.end());
    else
        std::rotate(span.begin(), span.end() - 1, span.end());
    // Read before the call, because span is moved from in the same argument list.
    const int count = int(span.size());
    replace(start, count, std::move(span), QStringLiteral("停留所の移動"));
    return true;
}

void FareTableModel::replace(int first, int count, EditRows rows, const QString& what)
{
    // Copied before the push, which runs redo at once and overwrites these rows. The stack owns
    // the command from then on.
    EditRows before(m_rows.begin() + first, m_rows.begin() + first + count);
    m_undo.push(new ReplaceRows(*this, first, std::move(before), std::move(rows), what));
}

// Overwrites the rows that old and new have in common, then inserts or removes the difference.
// Replacing 2 rows by 5 rewrites 2 and inserts 3 from first+2 on; replacing 3 by none only
// removes. A call from outside a command could leave the undo stack with row positions that no
// longer fit.
void FareTableModel::applyReplace(int first, int count, const EditRows& rows)
{
    const int common = std::min<int>(count, int(rows.size()));
    std::copy(rows.begin(), rows.begin() + common, m_rows.begin() + first);
    if (common > 0)
        emit dataChanged(index(first, 0), index(first + common - 1, columnCount() - 1));
    if (int(rows.size()) > count) {
        // Qt requires an insertion or removal to be announced before the data changes and closed
        // afterwards, so that views and persistent indexes keep up. The last row number given is
        // inclusive.
        beginInsertRows({}, first + common, first + int(rows.size()) - 1);
        m_rows.insert(m_rows.begin() + first + common, rows.begin() + common, rows.end());
        endInsertRows();
    } else if (count > int(rows.size())) {
        beginRemoveRows({}, first + common, first + count - 1);
        m_rows.erase(m_rows.begin() + first + common, m_rows.begin() + first + count);
        endRemoveRows();
    }
    // Row numbers below a change move with it.
    if (count != int(rows.size()) && rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, first, rowCount() - 1);
}

void FareTableModel::reset(EditRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // Commands left on the stack would hold row positions and copies from the old table.
    m_undo.clear();
}

// A cell with refused text contributes its last good value here, so the result alone does not tell
// that anything was refused; problems() does.
std::vector<FareRow> FareTableModel::fareRows() const
{
    std::vector<FareRow> fares;
    fares.reserve(m_rows.size());
    for (const EditRow& r : m_rows)
        fares.push_back(r.fare);
    return fares;
}

// Lists the refused cells first, row by row, and then what the fare file's check finds in the
// stored values.
QStringList FareTableModel::problems() const
{
    QStringList lines;
    for (int r = 0; r < rowCount(); ++r)
        for (auto it = m_rows[r].refused.begin(); it != m_rows[r].refused.end(); ++it)
            lines << QStringLiteral("%1行目 %2：%3").arg(r + 1).arg(columnTitle(it.key()), it->reason);
    for (const FareFile::Problem& p : FareFile::check(fareRows())) {
        // Record 0 stands for the whole table and column 0 for a whole row. Other record numbers
        // are shown as they come, without the 1 that is added to r above.
        const QString where = p.record == 0 ? QStringLiteral("表全体")
            : p.column > 0 ? QStringLiteral("%1行目 %2列").arg(p.record).arg(p.column)
                           : QStringLiteral("%1行目").arg(p.record);
        lines << QStringLiteral("%1：%2").arg(where, p.what);
    }
    return lines;
}
