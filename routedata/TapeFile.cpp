/*
 * Turns a route's announcement list from bytes into entries and back. linesOf detects the encoding
 * of the whole file and splits it into lines, which are then decoded singly and cut into a text
 * and two flags. read stops at the first line with a bad flag, while check goes through the same
 * steps to the end and reports what it finds. encode refuses texts that the reader could not give
 * back, and writeFile replaces the file only when there were none.
 */
#include "routedata/TapeFile.h"

#include "base/Cp932.h"
#include "base/FileWrite.h"
#include "base/RegularFile.h"
#include "base/TextEncoding.h"

#include <QFile>
#include <QFileInfo>

namespace TapeFile {

namespace {

// Only space and tab count, so an ideographic space at either end of a text is kept.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

// Reads one field from pos, which is left after the comma that ends it, or past the end
// of the line when no comma follows.
QString readField(const QString& line, qsizetype& pos)
{
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    // Quoted text is kept untrimmed up to the next quote, and what stands between that quote and
    // the comma is dropped. Without a closing quote the text runs to the end of the line.
    if (pos < line.size() && line[pos] == QLatin1Char('"')) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
        const qsizetype stop = close < 0 ? line.size() : close;
        const QString text = line.mid(pos + 1, stop - pos - 1);
        const qsizetype comma = line.indexOf(QLatin1Char(','), stop);
        pos = comma < 0 ? line.size() + 1 : comma + 1;
        return text;
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
    const qsizetype stop = comma < 0 ? line.size() : comma;
    const QString text = trimmedBlanks(QStringView(line).mid(pos, stop - pos));
    // One past the end means that no field is left, while pos equal to the size means an empty
    // last field: the line "a" leaves pos at 2 with size 1, "a," leaves it at 2 with size 2.
    pos = comma < 0 ? line.size() + 1 : comma + 1;
    return text;
}

// A missing or empty flag is 0 and no error. A number outside 16 bits, such as 32768, fails and
// leaves the flag 0.
bool readFlag(const QString& line, qsizetype& pos, std::int16_t& flag)
{
    if (pos > line.size()) {
        flag = 0;
        return true;
    }
    const QString field = readField(line, pos);
    if (field.isEmpty()) {
        flag = 0;
        return true;
    }
    bool ok = false;
    const short value = field.toShort(&ok);
    flag = value;
    return ok;
}

// The views point into bytes, which must outlive them. A final newline adds no line, but a blank
// line between others is kept.
QList<QByteArrayView> splitLines(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline;
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    return lines;
}

// The fields (2, 3) whose flags do not read; empty when both do.
QList<int> badFlagFields(const QString& line, TapeEntry& entry)
{
    qsizetype pos = 0;
    entry = {};
    // A blank line is a valid entry with empty text and flags 0, so later entries stay at the
    // index of their line.
    if (line.trimmed().isEmpty())
        return {};
    entry.text = readField(line, pos);
    QList<int> bad;
    // readFlag moves pos past a bad flag too, so the second one is still checked.
    if (!readFlag(line, pos, entry.stepFlag))
        bad.append(2);
    if (!readFlag(line, pos, entry.soundFlag))
        bad.append(3);
    return bad;
}

struct Decoded {
    TextEncoding::Kind kind;
    QList<QByteArrayView> lines;
};

Decoded linesOf(QByteArrayView bytes)
{
    // The kind is detected while the byte order mark is still there, since Utf8Bom is a kind of
    // its own.
    const TextEncoding::Kind kind = TextEncoding::detect(bytes);
    return Decoded{kind, splitLines(TextEncoding::withoutBom(bytes))};
}

QString decodeLine(QByteArrayView line, TextEncoding::Kind kind)
{
    return TextEncoding::decode(line, kind == TextEncoding::Kind::Cp932 ? kind : TextEncoding::Kind::Utf8);
}

// Counts from 1 in code points, not UTF-16 units: after a surrogate pair and one letter, index 3
// is character 3.
int characterPosition(const QString& text, qsizetype index)
{
    return int(QStringView(text).first(index).toUcs4().size()) + 1;
}

// A text that the reader would cut at a comma, trim, or take for a quoted one is written
// in double quotes; the reader then takes everything up to the next double quote.
bool needsQuotes(const QString& text)
{
    return text.contains(QLatin1Char(',')) || text.startsWith(QLatin1Char('"'))
        || (!text.isEmpty() && (isBlank(text.front()) || isBlank(text.back())));
}

// The problems that keep a text from its line in that encoding: each character that
// code page 932 lacks is one.
std::vector<Problem> textProblems(const QString& text, Encoding encoding)
{
    std::vector<Problem> problems;
    // The reader splits lines before it looks at quotes, so quoting cannot protect a line break.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        problems.push_back(Problem{QStringLiteral("文に改行があります(1行に1つの放送です)。")});
    if (encoding == Encoding::Cp932) {
        for (const qsizetype at : Cp932::unencodable(text))
            problems.push_back(Problem{QStringLiteral("%1文字目「%2」はシフトJIS(コードページ932)で表せません。")
                                           .arg(characterPosition(text, at))
                                           .arg(text.mid(at, text.at(at).isHighSurrogate() ? 2 : 1))});
    }
    // The format has no escape for a quote inside a quoted text. A quote in the middle of a text
    // that needs no quoting is fine, as the reader only looks for one at the start.
    if (needsQuotes(text) && text.contains(QLatin1Char('"')))
        problems.push_back(Problem{QStringLiteral("コンマや前後の空白のある文に「\"」は書けません。")});
    return problems;
}

QString lineOf(const TapeEntry& entry)
{
    const QString& text = entry.text;
    const QString field = needsQuotes(text) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
    return QStringLiteral("%1,%2,%3\r\n").arg(field).arg(entry.stepFlag).arg(entry.soundFlag);
}

} // namespace

// The lower-case name wins when both exist and is also the answer when neither does. folder must
// bring its own trailing separator.
QString pathFor(const QString& folder, const QString& route)
{
    const QString lower = folder + route + QStringLiteral("tp.csv");
    if (QFileInfo::exists(lower))
        return lower;
    const QString capital = folder + route + QStringLiteral("Tp.csv");
    return QFileInfo::exists(capital) ? capital : lower;
}

bool parseLine(const QString& line, TapeEntry& entry)
{
    return badFlagFields(line, entry).isEmpty();
}

Result read(const QString& path)
{
    const RegularFile::Contents contents = RegularFile::readAll(path, MaxFileBytes);
    if (!contents.ok()) {
        Result result;
        result.tooLarge = contents.failure == RegularFile::Contents::Failure::TooLarge;
        return result;
    }
    return read(contents.bytes);
}

Result read(QByteArrayView bytes)
{
    Result result;
    const Decoded decoded = linesOf(bytes);
    result.encoding = decoded.kind == TextEncoding::Kind::Cp932 ? Encoding::Cp932 : Encoding::Utf8;
    result.byteOrderMark = decoded.kind == TextEncoding::Kind::Utf8Bom;
    result.count = std::int32_t(decoded.lines.size());
    result.entries.assign(decoded.lines.size(), {});
    for (const QByteArrayView line : decoded.lines) {
        ++result.position;
        if (!parseLine(decodeLine(line, decoded.kind), result.entries[result.position - 1])) {
            result.outcome = Outcome::Malformed;
            return result;
        }
    }
    result.outcome = Outcome::Loaded;
    return result;
}

std::vector<Problem> check(QByteArrayView bytes)
{
    std::vector<Problem> problems;
    const Decoded decoded = linesOf(bytes);
    const QString invalid = decoded.kind == TextEncoding::Kind::Cp932
        ? QStringLiteral("シフトJIS(コードページ932)でもUTF-8でもないバイトがあります(%1文字目)。")
        : QStringLiteral("UTF-8として正しくないバイトがあります(%1文字目)。");
    for (qsizetype i = 0; i < decoded.lines.size(); ++i) {
        const int number = int(i + 1);
        const QString line = decodeLine(decoded.lines[i], decoded.kind);
        // Bytes that do not decode show up as the replacement character; only the first in a line
        // is reported, its field being one more than the commas before it.
        const qsizetype bad = line.indexOf(QChar(QChar::ReplacementCharacter));
        if (bad >= 0)
            problems.push_back(Problem{invalid.arg(characterPosition(line, bad)), number, -1, 0, number,
                                       int(line.first(bad).count(QLatin1Char(','))) + 1});
        TapeEntry entry;
        for (const int field : badFlagFields(line, entry))
            problems.push_back(Problem{QStringLiteral("%1番目の欄が16ビットの整数ではありません(ここで読み込みが止まります)。")
                                           .arg(field),
                                       number, -1, 0, number, field});
    }
    return problems;
}

// With problems null it stops at the first refused text; otherwise it appends those of every
// entry. No entries in code page 932 also give empty bytes, so a caller tells failure by the
// problems, not by the bytes.
QByteArray encode(const std::vector<TapeEntry>& entries, Encoding encoding, std::vector<Problem>* problems)
{
    QString text;
    bool refused = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::vector<Problem> found = textProblems(entries[i].text, encoding);
        if (!found.empty()) {
            refused = true;
            if (!problems)
                break;
            for (Problem& problem : found) {
                problem.record = problem.line = int(i + 1);
                problem.field = 1;
                problems->push_back(std::move(problem));
            }
        }
        text += lineOf(entries[i]);
    }
    if (refused)
        return {};
    if (encoding == Encoding::Cp932)
        return Cp932::fromUnicode(text);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Always writes code page 932. Only the first problem is returned, and the file is not touched
// then.
std::optional<QString> writeFile(const QString& path, const std::vector<TapeEntry>& entries)
{
    std::vector<Problem> problems;
    const QByteArray bytes = encode(entries, Encoding::Cp932, &problems);
    if (!problems.empty())
        return QStringLiteral("%1行目: %2").arg(problems.front().line).arg(problems.front().what);
    return FileWrite::replace(path, bytes);
}

} // namespace TapeFile
