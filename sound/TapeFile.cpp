/*
 * Turns an announcement file into numbered entries. read() loads the whole file, cuts it into
 * lines, decodes each from code page 932 and passes it to parseLine(), which takes the text and
 * then the two flags. The fields share one running position in the line, so they have to be read
 * in file order. The first malformed flag ends the loop.
 */
#include "sound/TapeFile.h"

#include "base/Cp932.h"
#include "base/RegularFile.h"

#include <QFile>
#include <QFileInfo>

namespace TapeFile {

namespace {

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
    if (pos < line.size() && line[pos] == QLatin1Char('"')) {
        // Commas between quotes belong to the text, and what stands between the closing quote and
        // the next comma is dropped: "a,b" x,1 gives a,b and then 1. Without a closing quote the
        // text runs to the end of the line.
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
    // One past the end means that no field follows, while the end itself means an empty last
    // field: abc leaves 4 with size 3, abc, leaves 4 with size 4.
    pos = comma < 0 ? line.size() + 1 : comma + 1;
    return text;
}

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
    // Text and numbers outside -32768 to 32767, such as 40000, leave ok false.
    const short value = field.toShort(&ok);
    flag = value;
    return ok;
}

QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    // A final line break ends the last line and starts no new one: "a\nb\n" gives two lines, and
    // an empty file gives none.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

} // namespace

QString pathFor(const QString& folder, const QString& route)
{
    const QString lower = folder + route + QStringLiteral("tp.csv");
    if (QFileInfo::exists(lower))
        return lower;
    const QString capital = folder + route + QStringLiteral("Tp.csv");
    // With neither file present the first spelling is returned, so the caller always gets a path.
    return QFileInfo::exists(capital) ? capital : lower;
}

bool parseLine(const QString& line, mdlQ_Tape::TapeEntry& entry)
{
    qsizetype pos = 0;
    entry = {};
    if (line.trimmed().isEmpty())
        return true;
    entry.text = readField(line, pos);
    return readFlag(line, pos, entry.stepFlag) && readFlag(line, pos, entry.soundFlag);
}

Result read(const QString& path)
{
    Result result;
    QFile file(path);
    if (!RegularFile::openForReading(file))
        return result;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return result;
    file.close();
    const QList<QByteArray> lines = splitLines(bytes);
    result.count = std::int32_t(lines.size());
    result.entries.assign(lines.size(), {});
    for (const QByteArray& line : lines) {
        ++result.position;
        if (!parseLine(Cp932::toUnicode(line), result.entries[result.position - 1])) {
            result.outcome = Outcome::Malformed;
            return result;
        }
    }
    result.outcome = Outcome::Loaded;
    return result;
}

} // namespace TapeFile
