#pragma once
// One file of a feed read as CSV by RFC 4180: fields separated by commas, records by
// CR LF, LF or CR; a field in double quotes may hold commas, line breaks and doubled
// quotes. A UTF-8 byte-order mark is skipped and blank lines are left out. The first
// record names the columns; rows are read by those names, in any order, and unknown
// columns are simply not asked for. A row may leave out trailing fields (read as
// empty), but a row longer than the header is an error.
//
// Fields are views into the table's own copy of the bytes (quoted fields are unescaped
// in place), so reading a large file costs one pass and no copy per field.
#include "routedata/gtfs/FeedError.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Gtfs {

// The text without the blanks and tabs around it.
inline std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

class CsvTable {
public:
    CsvTable() = default;

    // The table of a whole file; file names it in errors.
    static std::variant<CsvTable, FeedError> parse(const QString& file, QByteArray bytes);

    const QString& file() const { return m_file; }
    bool hasHeader() const { return !m_header.empty(); }
    // The position of the column with that header name, or -1.
    int column(std::string_view name) const;
    const std::string& columnName(int column) const { return m_header[std::size_t(column)]; }

    qsizetype rowCount() const { return qsizetype(m_lines.size()); }
    // The field of a row; empty for column -1 and for fields the row leaves out.
    std::string_view field(qsizetype row, int column) const
    {
        if (column < 0)
            return {};
        const qsizetype at = m_rowStart[std::size_t(row)] + column;
        return at < m_rowStart[std::size_t(row) + 1] ? m_fields[std::size_t(at)] : std::string_view();
    }
    // The line of the file where the row starts.
    int line(qsizetype row) const { return m_lines[std::size_t(row)]; }

    // An error about one cell, named by its file, line and column.
    FeedError errorAt(qsizetype row, int column, const QString& what) const;
    // An error about the file as a whole.
    FeedError fileError(const QString& what) const;

private:
    QString m_file;
    QByteArray m_bytes;
    std::vector<std::string> m_header;
    std::vector<std::string_view> m_fields;
    std::vector<qsizetype> m_rowStart; // row r is m_fields[m_rowStart[r] .. m_rowStart[r + 1])
    std::vector<int> m_lines;
};

} // namespace Gtfs
