/*
 * Holds the announcement list as a three-column table and makes each edit a snapshot of the whole
 * list on the undo stack. An edit copies m_entries, alters the copy and hands it to change(),
 * which pushes a command; the push runs redo(), and so apply() puts the new list in place and
 * tells the views. Undo takes the same path with the old list. reset() goes past the stack. The
 * model also encodes entries one by one to find text the file cannot carry, for the cell marks and
 * for problems().
 */
#include "editor/TapeModel.h"

#include "editor/CellText.h"
#include "routedata/TapeFile.h"

#include <QBrush>
#include <QColor>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// Carries the complete list from before and after the edit, so it does not depend on which rows
// were touched. It refers to the model, which must still exist whenever the stack undoes or
// redoes.
class ChangeTape : public QUndoCommand {
public:
    ChangeTape(TapeModel& model, TapeEntries before, TapeEntries after, const QString& what)
        : QUndoCommand(what), m_model(model), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void redo() override { m_model.apply(m_after); }
    void undo() override { m_model.apply(m_before); }

private:
    TapeModel& m_model;
    TapeEntries m_before;
    TapeEntries m_after;
};

} // namespace

TapeModel::TapeModel(QUndoStack& undo, QObject* parent) : QAbstractTableModel(parent), m_undo(undo)
{
}

int TapeModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int TapeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

std::optional<QString> TapeModel::problemAt(int row) const
{
    // The file's own rule for what a line can carry, on this entry alone.
    std::vector<TapeFile::Problem> problems;
    // The encoded bytes are dropped; only the problems matter, and the first one is enough to mark
    // the row. at() throws on a row outside the list.
    TapeFile::encode({m_entries.at(row)}, TapeFile::Encoding::Cp932, &problems);
    if (!problems.empty())
        return problems.front().what;
    return std::nullopt;
}

QVariant TapeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TapeEntry& e = m_entries.at(index.row());
    const bool textColumn = index.column() == Text;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (textColumn)
            return e.text;
        return int(index.column() == StepFlag ? e.stepFlag : e.soundFlag);
    case Qt::BackgroundRole:
        // The entry is encoded again at each request, so the mark follows the text with no state
        // to keep up to date.
        if (textColumn && problemAt(index.row()))
            return QBrush(QColor(255, 200, 200));
        return {};
    case Qt::ToolTipRole:
    case ProblemRole:
        if (textColumn)
            if (auto problem = problemAt(index.row()))
                return *problem;
        return {};
    default:
        return {};
    }
}

QVariant TapeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    static const QStringList titles = {QStringLiteral("放送文"), QStringLiteral("送り"), QStringLiteral("音")};
    // value() gives an empty string for a section outside the three titles, where at() would
    // assert.
    return titles.value(section);
}

Qt::ItemFlags TapeModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool TapeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Work on a copy: m_entries may change only in apply(), or the command would record a wrong
    // list as the one before.
    TapeEntries after = m_entries;
    TapeEntry& e = after[index.row()];
    if (index.column() == Text) {
        // An unchanged value counts as accepted, but pushes no empty undo step.
        if (e.text == value.toString())
            return true;
        e.text = value.toString();
    } else {
        // The flags are 16-bit numbers in the file; anything else is refused.
        const auto number = CellText::toNumber(value.toString());
        if (!std::holds_alternative<std::int16_t>(number))
            return false;
        std::int16_t& flag = index.column() == StepFlag ? e.stepFlag : e.soundFlag;
        if (flag == std::get<std::int16_t>(number))
            return true;
        flag = std::get<std::int16_t>(number);
    }
    change(std::move(after), QStringLiteral("放送文の入力"));
    return true;
}

void TapeModel::reset(TapeEntries entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

bool TapeModel::insertEntry(int row)
{
    // row may equal rowCount(), which appends; removeEntry() must refuse that row.
    if (row < 0 || row > rowCount())
        return false;
    TapeEntries after = m_entries;
    after.insert(after.begin() + row, TapeEntry{});
    change(std::move(after), QStringLiteral("放送文の追加"));
    return true;
}

bool TapeModel::removeEntry(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    TapeEntries after = m_entries;
    after.erase(after.begin() + row);
    change(std::move(after), QStringLiteral("放送文の削除"));
    return true;
}

bool TapeModel::setTexts(int row, int column, const QList<QStringList>& cells)
{
    TapeEntries after = m_entries;
    for (int r = 0; r < int(cells.size()); ++r) {
        // With 3 entries and two lines pasted at row 2, the second line lands on row 3 and the
        // list grows to 4.
        if (std::size_t(row + r) >= after.size())
            after.resize(std::size_t(row + r) + 1);
        TapeEntry& entry = after[std::size_t(row + r)];
        // Cells that would fall to the right of the last column are dropped.
        for (int c = 0; c < int(cells[r].size()) && column + c < columnCount(); ++c) {
            if (column + c == Text) {
                entry.text = cells[r][c];
                continue;
            }
            const auto number = CellText::toNumber(cells[r][c]);
            // Only the local copy has been altered so far, so returning here leaves the list and
            // the undo stack untouched.
            if (!std::holds_alternative<std::int16_t>(number))
                return false;
            (column + c == StepFlag ? entry.stepFlag : entry.soundFlag) = std::get<std::int16_t>(number);
        }
    }
    change(std::move(after), QStringLiteral("貼り付け"));
    return true;
}

void TapeModel::change(TapeEntries entries, const QString& what)
{
    // QUndoStack::push() calls redo() at once, so the list has already changed when this returns.
    m_undo.push(new ChangeTape(*this, m_entries, std::move(entries), what));
}

void TapeModel::apply(const TapeEntries& entries)
{
    // With the row count unchanged, dataChanged is enough and views keep their selection and
    // scroll position. Another count needs a model reset.
    if (entries.size() == m_entries.size()) {
        m_entries = entries;
        // An empty list has no last row to name in the signal.
        if (!m_entries.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

QStringList TapeModel::problems() const
{
    QStringList lines;
    for (int r = 0; r < rowCount(); ++r)
        if (auto problem = problemAt(r))
            lines << QStringLiteral("放送 %1行目：%2").arg(r + 1).arg(*problem);
    return lines;
}
