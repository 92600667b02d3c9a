#pragma once
// Rectangular blocks of cell texts as tab-separated text, the form spreadsheet
// programs put on the clipboard: cells split by tabs, rows by line ends, and a cell
// that holds a tab, a line end or a double quote enclosed in double quotes.
#include <QList>
#include <QString>
#include <QStringList>

namespace TabBlock {

QString toText(const QList<QStringList>& block);
// A final line end does not start another row; an empty text is no block.
QList<QStringList> fromText(const QString& text);

} // namespace TabBlock
