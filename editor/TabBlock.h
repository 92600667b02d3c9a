#pragma once
// Rectangular blocks of cell texts as tab-separated text, the form spreadsheet
// programs put on the clipboard: cells split by tabs, rows by line ends, and a cell
// that holds a tab, a line end or a double quote enclosed in double quotes.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace TabBlock {

QString toText(const QList<QStringList>& block);
// A final line end does not start another row; an empty text is no block.
QList<QStringList> fromText(const QString& text);

// A row that names columns of the fare table as the spreadsheet form's header does
// (停留所名, 整理券番号, 到着 … キロ程, 列1 …), in their order and without a gap: the
// column of its first name. Nothing when the row is not such a header, as a row of data
// never is.
std::optional<int> headerColumn(const QStringList& row);

} // namespace TabBlock
