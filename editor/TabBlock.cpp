/*
 * Turns a block of cells into tab-separated text and back, and recognises a pasted header row.
 * Cells that contain a tab, a line break or a quote travel in quotes, which fromText undoes.
 */
#include "editor/TabBlock.h"

#include "routedata/FareCsv.h"

namespace TabBlock {

namespace {

QString quoted(const QString& cell)
{
    if (!cell.contains('\t') && !cell.contains('\n') && !cell.contains('\r') && !cell.contains('"'))
        return cell;
    QString q = cell;
    // Inner quotes are doubled, so a"b becomes "a""b".
    q.replace('"', QStringLiteral("\"\""));
    return '"' + q + '"';
}

} // namespace

QString toText(const QList<QStringList>& block)
{
    QString text;
    for (const QStringList& row : block) {
        QStringList cells;
        for (const QString& cell : row)
            cells << quoted(cell);
        // The last row ends in a line break too; fromText adds no empty row for it.
        text += cells.join('\t') + '\n';
    }
    return text;
}

QList<QStringList> fromText(const QString& text)
{
    QList<QStringList> block;
    QStringList row;
    QString cell;
    bool inQuotes = false;
    // A quote opens a quoted cell only at the cell's start; later it is plain text. The flag also
    // keeps an empty quoted cell at the very end of the text.
    bool cellStarted = false;
    auto endCell = [&] {
        row << cell;
        cell.clear();
        cellStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                cell += c;
            }
        } else if (c == '"' && !cellStarted) {
            inQuotes = true;
            cellStarted = true;
        } else if (c == '\t') {
            endCell();
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endCell();
            block << row;
            row.clear();
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // Closes a last line without a line break; text ending in a tab still gets its empty last
    // cell.
    if (cellStarted || !cell.isEmpty() || !row.isEmpty())
        endCell();
    if (!row.isEmpty())
        block << row;
    return block;
}

// Gives the column at which the row's titles begin, or nothing unless all of them match
// consecutive names. With names A, B, C, D, the row B, C gives 1.
std::optional<int> headerColumn(const QStringList& row)
{
    // The spreadsheet form's fields are the table's columns, in the same order.
    const QStringList names = FareCsv::headerNames();
    if (row.isEmpty())
        return std::nullopt;
    const qsizetype first = names.indexOf(row.front().trimmed());
    if (first < 0 || first + row.size() > names.size())
        return std::nullopt;
    for (qsizetype i = 1; i < row.size(); ++i) {
        if (row[i].trimmed() != names[first + i])
            return std::nullopt;
    }
    return int(first);
}

} // namespace TabBlock
