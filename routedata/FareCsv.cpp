#include "routedata/FareCsv.h"

#include "base/Cp932.h"
#include "base/TextEncoding.h"

#include <QStringView>
#include <algorithm>
#include <charconv>
#include <deque>
#include <limits>
#include <utility>

namespace FareCsv {

namespace {

const QString NameHeader = QStringLiteral("停留所名");
const QString TicketHeader = QStringLiteral("整理券番号");

struct Field {
    QStringView text;
    int line = 0;
};

// One row of the file as fields, with the line where it starts.
struct Record {
    std::vector<Field> fields;
    int line = 0;
};

// Splits CSV text into records: fields separated by commas, a field in double quotes
// may hold commas, line breaks and doubled quotes; lines end in LF or CR LF. Fields are
// views into the text, or into the splitter's own copies of quoted fields that held
// doubled quotes, which last until the next record is read.
class Splitter {
public:
    explicit Splitter(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // Reads the next record into record; unclosed is set when a quoted field runs to the
    // end of the text.
    void next(Record& record, bool& unclosed)
    {
        record.fields.clear();
        record.line = m_line;
        m_copies.clear();
        for (;;) {
            Field field{QStringView(), m_line};
            const bool ended = m_pos < m_text.size() && m_text[m_pos] == u'"' ? quoted(field.text, unclosed)
                                                                               : plain(field.text);
            record.fields.push_back(field);
            if (ended)
                return;
        }
    }

private:
    // Reads a plain field; true when the record ends after it.
    bool plain(QStringView& text)
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != u',' && m_text[m_pos] != u'\n')
            ++m_pos;
        qsizetype end = m_pos;
        if (end > start && m_text[end - 1] == u'\r' && (m_pos == m_text.size() || m_text[m_pos] == u'\n'))
            --end;
        text = m_text.sliced(start, end - start);
        return finishField();
    }

    // Reads a quoted field and what follows its closing quote up to the separator.
    bool quoted(QStringView& text, bool& unclosed)
    {
        const qsizetype start = ++m_pos;
        bool doubled = false;
        for (;;) {
            if (m_pos >= m_text.size()) {
                unclosed = true;
                text = m_text.sliced(start);
                return true;
            }
            const QChar c = m_text[m_pos++];
            if (c == u'"') {
                if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
                    doubled = true;
                    ++m_pos;
                    continue;
                }
                break;
            }
            if (c == u'\n')
                ++m_line;
        }
        const QStringView inside = m_text.sliced(start, m_pos - 1 - start);
        // Anything between the closing quote and the separator belongs to the field.
        QStringView rest;
        const bool ended = plain(rest);
        if (!doubled && rest.isEmpty()) {
            text = inside;
            return ended;
        }
        QString copy = inside.toString();
        copy.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        m_copies.push_back(copy + rest.toString());
        text = m_copies.back();
        return ended;
    }

    // Steps over the separator that ends a field; true when it ends the record.
    bool finishField()
    {
        if (m_pos >= m_text.size())
            return true;
        const bool newline = m_text[m_pos] == u'\n';
        ++m_pos;
        if (newline)
            ++m_line;
        return newline;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    std::deque<QString> m_copies;
};

bool isBlankRecord(const Record& record)
{
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const Field& f) { return f.text.trimmed().isEmpty(); });
}

// The header names the fields, so its ticket field is a word; a file may also start
// straight with its first stop.
bool isHeader(const Record& record)
{
    if (record.fields.front().text.trimmed() == NameHeader)
        return true;
    if (record.fields.size() < 2)
        return false;
    const QStringView ticket = record.fields[1].text.trimmed();
    return !ticket.isEmpty() && !std::any_of(ticket.begin(), ticket.end(), [](QChar c) { return c.isDigit(); });
}

enum class NumberRead { Ok, NotInteger, OutOfRange };

// A decimal integer with an optional sign and blanks around it; empty reads as 0.
NumberRead readNumber(QStringView text, std::int16_t& value)
{
    text = text.trimmed();
    value = 0;
    if (text.isEmpty())
        return NumberRead::Ok;
    const bool negative = text.front() == u'-';
    if (negative || text.front() == u'+')
        text = text.sliced(1);
    if (text.isEmpty())
        return NumberRead::NotInteger;
    qint64 magnitude = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return NumberRead::NotInteger;
        magnitude = std::min<qint64>(magnitude * 10 + (c.unicode() - u'0'), 1 << 20);
    }
    const qint64 signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<std::int16_t>::min() || signedValue > std::numeric_limits<std::int16_t>::max())
        return NumberRead::OutOfRange;
    value = std::int16_t(signedValue);
    return NumberRead::Ok;
}

// A name that a spreadsheet would take for a formula (= + - @ first) is written with an
// apostrophe before it, which spreadsheets read as "this is text"; so is a name that
// starts with an apostrophe before one of those, so that reading gives every name back.
bool startsLikeFormula(QStringView text)
{
    return !text.isEmpty() && QStringView(u"=+-@").contains(text.front());
}

bool needsFormulaGuard(QStringView name)
{
    qsizetype apostrophes = 0;
    while (apostrophes < name.size() && name[apostrophes] == u'\'')
        ++apostrophes;
    return startsLikeFormula(name.mid(apostrophes));
}

QString withoutFormulaGuard(QStringView field)
{
    if (field.startsWith(u'\'') && needsFormulaGuard(field.mid(1)))
        return field.mid(1).toString();
    return field.toString();
}

class RowReader {
public:
    explicit RowReader(Parsed& parsed) : m_parsed(parsed) {}

    void read(const Record& record)
    {
        FareRow& row = m_parsed.rows.emplace_back();
        const int stop = int(m_parsed.rows.size());
        const std::vector<Field>& fields = record.fields;
        row.StopName = withoutFormulaGuard(fields[0].text);
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const int field = int(i + 1);
            if (field > FieldCount) {
                tooMany(record, stop);
                break;
            }
            std::int16_t& target = field == 2 ? row.TicketNumber : row.Columns[std::size_t(field - 2)];
            number(fields[i], target, stop, field);
        }
    }

private:
    void problem(QString what, int stop, int line, int field)
    {
        m_parsed.problems.push_back(
            FareFile::Problem{std::move(what), stop, -1, field >= 3 && field <= FieldCount ? field - 2 : 0, line, field});
    }

    void number(const Field& cell, std::int16_t& target, int stop, int field)
    {
        switch (readNumber(cell.text, target)) {
        case NumberRead::Ok:
            return;
        case NumberRead::NotInteger:
            problem(QStringLiteral("「%1」は整数ではありません。").arg(cell.text.trimmed()), stop, cell.line, field);
            return;
        case NumberRead::OutOfRange:
            problem(QStringLiteral("%1は16ビットの範囲(-32768～32767)を超えています。").arg(cell.text.trimmed()), stop,
                    cell.line, field);
            return;
        }
    }

    // Cells beyond the last column are a problem unless every one of them is empty.
    void tooMany(const Record& record, int stop)
    {
        for (std::size_t i = FieldCount; i < record.fields.size(); ++i) {
            if (!record.fields[i].text.trimmed().isEmpty()) {
                problem(QStringLiteral("欄が多すぎます(%1欄、最大%2欄: 停留所名、整理券番号、列1～列%3)。")
                            .arg(record.fields.size())
                            .arg(FieldCount)
                            .arg(FareFile::ColumnCount),
                        stop, record.fields[i].line, int(i + 1));
                return;
            }
        }
    }

    Parsed& m_parsed;
};

// The table's own problems (names, the number of stops) placed on the lines of the rows.
void addTableProblems(Parsed& parsed, const std::vector<int>& lines)
{
    for (FareFile::Problem problem : FareFile::check(parsed.rows)) {
        const int stop = problem.record == 0 ? FareFile::MaxRows + 1 : problem.record;
        problem.line = lines[std::size_t(stop - 1)];
        problem.field = problem.record == 0 ? 0 : 1;
        parsed.problems.push_back(std::move(problem));
    }
}

QString quoted(const QString& text)
{
    const bool needsQuotes = text.contains(u',') || text.contains(u'"') || text.contains(u'\n')
        || text.contains(u'\r') || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!needsQuotes)
        return text;
    QString inner = text;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Text in the file's encoding; the numbers and separators are ASCII in both.
QByteArray encoded(const QString& text, bool cp932)
{
    return cp932 ? Cp932::fromUnicode(text) : text.toUtf8();
}

void appendNumber(QByteArray& bytes, std::int16_t value)
{
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    bytes.append(',');
    bytes.append(digits, end - digits);
}

} // namespace

Parsed parse(QByteArrayView bytes)
{
    Parsed parsed;
    const TextEncoding::Kind kind = TextEncoding::detect(bytes);
    parsed.encoding = TextEncoding::name(kind);
    const QString text = TextEncoding::decode(bytes, kind);
    Splitter splitter(text);
    RowReader reader(parsed);
    std::vector<int>& lines = parsed.lines;
    bool first = true;
    Record record;
    while (!splitter.atEnd()) {
        bool unclosed = false;
        splitter.next(record, unclosed);
        if (unclosed)
            parsed.problems.push_back(FareFile::Problem{QStringLiteral("引用符(\")が閉じられないままファイルが終わっています。"),
                                                        int(parsed.rows.size()) + 1, -1, 0, record.line,
                                                        int(record.fields.size())});
        if (isBlankRecord(record))
            continue;
        if (std::exchange(first, false) && isHeader(record))
            continue;
        reader.read(record);
        lines.push_back(record.line);
    }
    addTableProblems(parsed, lines);
    std::stable_sort(parsed.problems.begin(), parsed.problems.end(), [](const auto& a, const auto& b) {
        return std::pair(a.line, a.field) < std::pair(b.line, b.field);
    });
    return parsed;
}

std::vector<FareFile::Problem> review(const Parsed& parsed)
{
    std::vector<FareFile::Problem> problems = FareFile::review(parsed.rows);
    for (FareFile::Problem& problem : problems) {
        if (problem.record > 0 && problem.record <= int(parsed.lines.size())) {
            problem.line = parsed.lines[std::size_t(problem.record - 1)];
            problem.field = problem.column > 0 ? problem.column + 2 : 0;
        }
    }
    return problems;
}

QByteArray write(const std::vector<FareRow>& rows, bool cp932)
{
    QByteArray bytes = cp932 ? QByteArray() : QByteArray("\xEF\xBB\xBF");
    bytes.reserve(qsizetype(rows.size() + 1) * (FieldCount * 5 + 48));
    QString header = NameHeader + QLatin1Char(',') + TicketHeader;
    for (int k = 1; k <= FareFile::ColumnCount; ++k)
        header += QStringLiteral(",列") + QString::number(k);
    bytes += encoded(header, cp932) + "\r\n";
    for (const FareRow& row : rows) {
        bytes += encoded(quoted(needsFormulaGuard(row.StopName) ? QLatin1Char('\'') + row.StopName : row.StopName), cp932);
        appendNumber(bytes, row.TicketNumber);
        for (int k = 1; k <= FareFile::ColumnCount; ++k)
            appendNumber(bytes, row.Columns[std::size_t(k)]);
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace FareCsv
