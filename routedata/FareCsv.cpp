#include "routedata/FareCsv.h"

#include "base/Cp932.h"
#include "base/TextEncoding.h"

#include <QStringView>
#include <array>
#include <optional>
#include <algorithm>
#include <charconv>
#include <deque>
#include <limits>
#include <utility>

namespace FareCsv {

namespace {

const QString NameHeader = QStringLiteral("停留所名");
const QString TicketHeader = QStringLiteral("整理券番号");
// The names of the stop's values, in the order of StopsFile::Value.
const std::array<QString, StopsFile::ValueCount> StopHeaders = {
    QStringLiteral("到着"), QStringLiteral("発車"), QStringLiteral("緯度"), QStringLiteral("経度"), QStringLiteral("キロ程")};

QString columnHeader(int k)
{
    return QStringLiteral("列") + QString::number(k);
}

// What one field of a row holds.
struct Slot {
    enum Kind { Name, Ticket, Stop, Column } kind;
    int index = 0; // the StopsFile::Value of a Stop, 1..150 of a Column
};
using Layout = std::vector<Slot>;

// The fields of a file without a header.
Layout plainLayout()
{
    Layout layout{{Slot::Name}, {Slot::Ticket}};
    for (int k = 1; k <= FareFile::ColumnCount; ++k)
        layout.push_back({Slot::Column, k});
    return layout;
}

struct Field {
    QStringView text;
    int line = 0;
};

// One row of the file as fields, with the line where it starts.
struct Record {
    std::vector<Field> fields;
    int line = 0;
};

// Splits CSV text into records: fields separated by the separator, a field in double quotes
// may hold commas, line breaks and doubled quotes; lines end in LF or CR LF. Fields are
// views into the text, or into the splitter's own copies of quoted fields that held
// doubled quotes, which last until the next record is read.
class Splitter {
public:
    Splitter(QStringView text, QChar separator) : m_text(text), m_separator(separator) {}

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
        while (m_pos < m_text.size() && m_text[m_pos] != m_separator && m_text[m_pos] != u'\n')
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
    QChar m_separator;
    qsizetype m_pos = 0;
    int m_line = 1;
    std::deque<QString> m_copies;
};

// The separator of the file: a semicolon or a tab when the header's first name is
// followed by one, else a comma.
QChar separatorOf(QStringView text)
{
    for (QStringView line : text.tokenize(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'"'))
            line = line.sliced(1);
        if (!line.startsWith(NameHeader))
            break;
        line = line.sliced(NameHeader.size());
        if (line.startsWith(u'"'))
            line = line.sliced(1);
        if (line.startsWith(u';') || line.startsWith(u'\t'))
            return line.front();
        break;
    }
    return u',';
}

QString separatorName(QChar separator)
{
    return separator == u'\t' ? QStringLiteral("タブ") : QStringLiteral("「%1」").arg(separator);
}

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

// The fields a header names, in the order it names them; a problem at the first name
// out of place, after which nothing is read.
class HeaderReader {
public:
    HeaderReader(const Record& header, std::vector<FareFile::Problem>& problems)
        : m_fields(header.fields), m_problems(problems)
    {
    }

    std::optional<Layout> read()
    {
        Layout layout;
        for (std::size_t i = 0; i < std::max<std::size_t>(m_fields.size(), 2); ++i) {
            const QStringView name = i < m_fields.size() ? m_fields[i].text.trimmed() : QStringView();
            if (i < 2) {
                if (!expect(i, i == 0 ? NameHeader : TicketHeader, name))
                    return std::nullopt;
                layout.push_back({i == 0 ? Slot::Name : Slot::Ticket});
            } else if (name.isEmpty()) {
                if (restIsBlank(i))
                    break;
            {
                refuse(i, QStringLiteral("見出しの%1欄目が空です。").arg(i + 1));
                return std::nullopt;
            }
            } else if (!next(i, name, layout)) {
                return std::nullopt;
            }
        }
        // Names may be left out at the end as cells may: the columns go on in order.
        for (int k = m_nextColumn; k <= FareFile::ColumnCount; ++k)
            layout.push_back({Slot::Column, k});
        return layout;
    }

private:
    // Takes the name after the ticket number: a stop's value or the next column.
    bool next(std::size_t i, QStringView name, Layout& layout)
    {
        const auto stop = std::find(StopHeaders.begin(), StopHeaders.end(), name);
        if (stop != StopHeaders.end()) {
            const int value = int(stop - StopHeaders.begin());
            if (value < m_nextStop || m_nextColumn > 1) {
                refuse(i, QStringLiteral("見出しの%1欄目「%2」の位置が違います(%3は、この順に列1より前に置きます)。")
                              .arg(i + 1)
                              .arg(name)
                              .arg(QStringList(StopHeaders.begin(), StopHeaders.end()).join(QStringLiteral("、"))));
                return false;
            }
            m_nextStop = value + 1;
            layout.push_back({Slot::Stop, value});
            return true;
        }
        if (m_nextColumn > FareFile::ColumnCount) {
            refuse(i, QStringLiteral("見出しの%1欄目「%2」は余分です(列は列%3までです)。")
                          .arg(i + 1)
                          .arg(name)
                          .arg(FareFile::ColumnCount));
            return false;
        }
        if (!expect(i, columnHeader(m_nextColumn), name))
            return false;
        layout.push_back({Slot::Column, m_nextColumn++});
        return true;
    }

    bool expect(std::size_t i, const QString& expected, QStringView name)
    {
        if (name == expected)
            return true;
        const QString found = i >= m_fields.size() ? QStringLiteral("ありません")
            : name.isEmpty()                       ? QStringLiteral("空です")
                                                   : QStringLiteral("「%1」です").arg(name);
        refuse(i, QStringLiteral("見出しの%1欄目は「%2」のはずですが、%3。").arg(i + 1).arg(expected, found));
        return false;
    }

    bool restIsBlank(std::size_t from) const
    {
        return std::all_of(m_fields.begin() + qsizetype(from), m_fields.end(),
                           [](const Field& f) { return f.text.trimmed().isEmpty(); });
    }

    void refuse(std::size_t i, QString what)
    {
        const int line = (i < m_fields.size() ? m_fields[i] : m_fields.back()).line;
        m_problems.push_back(FareFile::Problem{std::move(what), 0, -1, 0, line, int(i + 1)});
    }

    const std::vector<Field>& m_fields;
    std::vector<FareFile::Problem>& m_problems;
    int m_nextStop = 0;
    int m_nextColumn = 1;
};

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

// A row that a file separated otherwise than its header says reads as one field, such
// as "駅前;1;170" in a comma-separated file: the separator it seems to use.
std::optional<QChar> otherSeparatorIn(QStringView field, QChar separator)
{
    for (const QChar candidate : {QChar(u','), QChar(u';'), QChar(u'\t')}) {
        if (candidate == separator)
            continue;
        const QList<QStringView> parts = field.split(candidate);
        std::int16_t ticket = 0;
        if (parts.size() >= 2 && !parts[1].trimmed().isEmpty() && readNumber(parts[1], ticket) == NumberRead::Ok)
            return candidate;
    }
    return std::nullopt;
}

class RowReader {
public:
    RowReader(Parsed& parsed, Layout layout, QChar separator)
        : m_parsed(parsed), m_layout(std::move(layout)), m_separator(separator)
    {
        m_parsed.hasStops = std::any_of(m_layout.begin(), m_layout.end(), [](Slot s) { return s.kind == Slot::Stop; });
    }

    void read(const Record& record)
    {
        FareRow& row = m_parsed.rows.emplace_back();
        StopsFile::Stop stop;
        const int number = int(m_parsed.rows.size());
        const std::vector<Field>& fields = record.fields;
        if (fields.size() == 1)
            separatedOtherwise(fields.front(), number);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i >= m_layout.size()) {
                tooMany(record, number);
                break;
            }
            const Slot slot = m_layout[i];
            const Field& cell = fields[i];
            const int field = int(i + 1);
            switch (slot.kind) {
            case Slot::Name:
                row.StopName = withoutFormulaGuard(cell.text);
                break;
            case Slot::Ticket:
                numberIn(cell, row.TicketNumber, number, field, 0);
                break;
            case Slot::Stop:
                if (!StopsFile::setFrom(stop, StopsFile::Value(slot.index), cell.text))
                    problem(QStringLiteral("%1「%2」は読めません。").arg(StopHeaders[std::size_t(slot.index)], cell.text.trimmed()),
                            number, cell.line, field, 0);
                break;
            case Slot::Column:
                numberIn(cell, row.Columns[std::size_t(slot.index)], number, field, slot.index);
                break;
            }
        }
        if (m_parsed.hasStops)
            m_parsed.stops.push_back(stop);
    }

private:
    void problem(QString what, int stop, int line, int field, int column)
    {
        m_parsed.problems.push_back(FareFile::Problem{std::move(what), stop, -1, column, line, field});
    }

    void numberIn(const Field& cell, std::int16_t& target, int stop, int field, int column)
    {
        switch (readNumber(cell.text, target)) {
        case NumberRead::Ok:
            return;
        case NumberRead::NotInteger:
            problem(QStringLiteral("「%1」は整数ではありません。").arg(cell.text.trimmed()), stop, cell.line, field, column);
            return;
        case NumberRead::OutOfRange:
            problem(QStringLiteral("%1は16ビットの範囲(-32768～32767)を超えています。").arg(cell.text.trimmed()), stop,
                    cell.line, field, column);
            return;
        }
    }

    void separatedOtherwise(const Field& only, int stop)
    {
        const std::optional<QChar> other = otherSeparatorIn(only.text, m_separator);
        if (!other)
            return;
        problem(QStringLiteral("この行は%1で区切られているようですが、ファイルの区切りは%2です。"
                               "セミコロンやタブで区切ったファイルは、同じ区切りの見出し行で始めて下さい。")
                    .arg(separatorName(*other), separatorName(m_separator)),
                stop, only.line, 1, 0);
    }

    // Cells beyond the last column are a problem unless every one of them is empty.
    void tooMany(const Record& record, int stop)
    {
        for (std::size_t i = m_layout.size(); i < record.fields.size(); ++i) {
            if (record.fields[i].text.trimmed().isEmpty())
                continue;
            problem(QStringLiteral("欄が多すぎます(%1欄、最大%2欄: %3)。")
                        .arg(record.fields.size())
                        .arg(m_layout.size())
                        .arg(fieldNames()),
                    stop, record.fields[i].line, int(i + 1), 0);
            return;
        }
    }

    // The fields a row may have, as "停留所名、整理券番号、列1～列150".
    QString fieldNames() const
    {
        QStringList names;
        for (const Slot& slot : m_layout) {
            if (slot.kind == Slot::Column)
                break;
            names << (slot.kind == Slot::Name ? NameHeader
                      : slot.kind == Slot::Ticket ? TicketHeader
                                                  : StopHeaders[std::size_t(slot.index)]);
        }
        names << QStringLiteral("列1～列%1").arg(FareFile::ColumnCount);
        return names.join(QStringLiteral("、"));
    }

    Parsed& m_parsed;
    const Layout m_layout;
    const QChar m_separator;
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
    const QChar separator = separatorOf(text);
    Splitter splitter(text, separator);
    std::optional<RowReader> reader;
    std::vector<int>& lines = parsed.lines;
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
        if (!reader) {
            const bool header = isHeader(record);
            std::optional<Layout> layout = header ? HeaderReader(record, parsed.problems).read() : plainLayout();
            if (!layout)
                return parsed;
            reader.emplace(parsed, std::move(*layout), separator);
            if (header)
                continue;
        }
        reader->read(record);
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
    for (DataProblem problem : StopsFile::review(parsed.stops)) {
        if (problem.record > 0 && problem.record <= int(parsed.lines.size()))
            problem.line = parsed.lines[std::size_t(problem.record - 1)];
        problems.push_back(std::move(problem));
    }
    std::stable_sort(problems.begin(), problems.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
    return problems;
}

QStringList headerNames()
{
    QStringList names{NameHeader, TicketHeader};
    names.append(QStringList(StopHeaders.begin(), StopHeaders.end()));
    for (int k = 1; k <= FareFile::ColumnCount; ++k)
        names.append(columnHeader(k));
    return names;
}

QByteArray write(const std::vector<FareRow>& rows, const StopsFile::Stops& stops, bool cp932)
{
    QByteArray bytes = cp932 ? QByteArray() : QByteArray("\xEF\xBB\xBF");
    bytes.reserve(qsizetype(rows.size() + 1) * (FieldCount * 5 + 96));
    bytes += encoded(headerNames().join(QLatin1Char(',')), cp932) + "\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FareRow& row = rows[i];
        bytes += encoded(quoted(needsFormulaGuard(row.StopName) ? QLatin1Char('\'') + row.StopName : row.StopName), cp932);
        appendNumber(bytes, row.TicketNumber);
        const StopsFile::Stop stop = i < stops.size() ? stops[i] : StopsFile::Stop();
        for (int v = 0; v < StopsFile::ValueCount; ++v)
            bytes += ',' + StopsFile::textOf(stop, StopsFile::Value(v)).toLatin1();
        for (int k = 1; k <= FareFile::ColumnCount; ++k)
            appendNumber(bytes, row.Columns[std::size_t(k)]);
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace FareCsv
