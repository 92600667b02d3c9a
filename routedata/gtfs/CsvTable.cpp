/*
 * Splits the bytes of a file into records and fields and keeps them as views for lookup by row and
 * column. parse() runs a RecordReader over the table's own buffer: the first record that is not
 * blank becomes the header, copied into strings, and the later ones are appended to one flat list
 * of fields with the start of each row beside it. The first malformed record ends the parse with
 * an error that gives its line and column, counted from 1.
 */
#include "routedata/gtfs/CsvTable.h"

#include <algorithm>

namespace Gtfs {

namespace {

// Reads the records of a file one by one, unescaping quoted fields in place.
class RecordReader {
public:
    RecordReader(char* data, qsizetype size) : m_data(data), m_end(data + size) {}

    bool atEnd() const { return m_at >= m_end; }

    // Appends the fields of the next record to fields; false with the reason in why (and
    // the line and column in errorLine and errorColumn) when it is malformed.
    bool next(std::vector<std::string_view>& fields, int& recordLine, QString& why, int& errorLine,
              int& errorColumn)
    {
        recordLine = m_line;
        for (int column = 1;; ++column) {
            if (m_at < m_end && *m_at == '"') {
                if (!quoted(fields, why, errorLine)) {
                    errorColumn = column;
                    return false;
                }
                // Only a separator or the end of the data may follow a closing quote, so "a"b is
                // refused instead of being joined to ab.
                if (m_at < m_end && *m_at != ',' && *m_at != '\r' && *m_at != '\n') {
                    why = QStringLiteral("閉じた引用符(\")の後に区切りのない文字があります。");
                    errorLine = m_line;
                    errorColumn = column;
                    return false;
                }
            } else {
                const char* start = m_at;
                while (m_at < m_end && *m_at != ',' && *m_at != '\r' && *m_at != '\n')
                    ++m_at;
                fields.emplace_back(start, std::size_t(m_at - start));
            }
            // Tested after the field is stored, so a comma as the very last byte still gives an
            // empty last field: a, reads as two fields.
            if (m_at >= m_end)
                return true;
            if (*m_at == ',') {
                ++m_at;
                continue;
            }
            endLine();
            return true;
        }
    }

private:
    // A field in double quotes, from its opening quote; its text is moved left over the
    // quotes so that it is one view.
    bool quoted(std::vector<std::string_view>& fields, QString& why, int& errorLine)
    {
        const int opened = m_line;
        ++m_at;
        char* const start = m_at;
        // The write position never passes the read position, so no unread byte is overwritten. For
        // "a""b" it falls one behind at the doubled quote, and the view covers a"b.
        char* out = m_at;
        for (;;) {
            if (m_at >= m_end) {
                why = QStringLiteral("引用符(\")が閉じていません(%1行目で開いた欄)。").arg(opened);
                errorLine = opened;
                return false;
            }
            const char c = *m_at++;
            if (c == '"') {
                if (m_at < m_end && *m_at == '"') {
                    ++m_at;
                    *out++ = '"';
                    continue;
                }
                fields.emplace_back(start, std::size_t(out - start));
                return true;
            }
            // CR LF counts as one line, at its LF; a CR counts by itself only when no LF follows.
            if (c == '\n' || (c == '\r' && (m_at >= m_end || *m_at != '\n')))
                ++m_line;
            *out++ = c;
        }
    }

    void endLine()
    {
        if (*m_at == '\r' && m_at + 1 < m_end && m_at[1] == '\n')
            ++m_at;
        ++m_at;
        ++m_line;
    }

    char* m_data;
    char* m_end;
    char* m_at = m_data;
    int m_line = 1;
};

bool isBlank(const std::vector<std::string_view>& fields, std::size_t from)
{
    // A blank line still yields one empty field. A line with nothing but a pair of quotes looks
    // the same here and is dropped too.
    return fields.size() == from + 1 && fields.back().empty();
}

} // namespace

std::variant<CsvTable, FeedError> CsvTable::parse(const QString& file, QByteArray bytes)
{
    CsvTable table;
    table.m_file = file;
    table.m_bytes = std::move(bytes);
    // The non-const data() gives the table a buffer of its own when the bytes are shared, so
    // unescaping in place leaves the caller's copy as it was. The fields point into this buffer,
    // so m_bytes must not be modified afterwards.
    char* data = table.m_bytes.data();
    qsizetype size = table.m_bytes.size();
    if (size >= 3 && table.m_bytes.startsWith("\xEF\xBB\xBF")) {
        data += 3;
        size -= 3;
    }
    RecordReader reader(data, size);
    table.m_rowStart.push_back(0);
    std::vector<std::string_view> header;
    while (!reader.atEnd()) {
        const std::size_t from = table.m_fields.size();
        int recordLine = 0;
        QString why;
        int errorLine = 0;
        int errorColumn = 0;
        // The header goes to a list of its own, so that m_fields holds data rows only and the
        // first row can start at 0.
        std::vector<std::string_view>& target = header.empty() && table.m_header.empty() ? header : table.m_fields;
        const std::size_t targetFrom = target.size();
        if (!reader.next(target, recordLine, why, errorLine, errorColumn))
            return FeedError{file, errorLine, errorColumn, {}, why};
        if (isBlank(target, targetFrom)) {
            target.resize(targetFrom);
            continue;
        }
        if (&target == &header) {
            for (std::string_view name : header)
                table.m_header.emplace_back(trimmed(name));
            header.clear();
            continue;
        }
        const std::size_t count = table.m_fields.size() - from;
        // The error points at the first surplus field: column 4 under a header of three names.
        if (count > table.m_header.size())
            return FeedError{file, recordLine, int(table.m_header.size()) + 1, {},
                             QStringLiteral("見出しより欄の多い行です(見出し%1欄、この行%2欄)。")
                                 .arg(table.m_header.size())
                                 .arg(count)};
        // This is the end of the row and the start of the next, so m_rowStart has one element more
        // than m_lines; field() needs it for the last row too.
        table.m_rowStart.push_back(qsizetype(table.m_fields.size()));
        table.m_lines.push_back(recordLine);
    }
    return table;
}

int CsvTable::column(std::string_view name) const
{
    const auto found = std::find(m_header.begin(), m_header.end(), name);
    // If a name occurs twice in the header, the first column is used.
    return found == m_header.end() ? -1 : int(found - m_header.begin());
}

FeedError CsvTable::errorAt(qsizetype row, int column, const QString& what) const
{
    // Columns count from 0 in the table and from 1 in errors; column -1 becomes 0 with no name.
    return FeedError{m_file, line(row), column + 1,
                     column >= 0 ? QString::fromStdString(m_header[std::size_t(column)]) : QString(), what};
}

FeedError CsvTable::fileError(const QString& what) const
{
    return FeedError{m_file, 0, 0, {}, what};
}

} // namespace Gtfs
