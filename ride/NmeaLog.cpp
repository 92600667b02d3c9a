/*
 * Turns an NMEA log into a track line by line. bodyOf() checks a sentence, Reader::sentence()
 * picks out RMC and GGA, and place() appends a fix or a loss. GGA carries no date, so the reader
 * keeps that of the last RMC and counts midnights after it, which makes the order of the lines
 * matter. firstDate() looks ahead to date the sentences before the first RMC.
 */
#include "ride/NmeaLog.h"

#include <QDate>
#include <QList>
#include <cmath>

namespace NmeaLog {

namespace {

constexpr qint64 DayMs = 86'400'000;

DataProblem problemOn(int line, const QString& what)
{
    DataProblem p;
    p.line = line;
    p.what = what;
    return p;
}

// The sentence between '$' and '*' when the checksum (if any) matches.
std::optional<QByteArray> bodyOf(QByteArray line)
{
    line = line.trimmed();
    if (!line.startsWith('$'))
        return std::nullopt;
    const qsizetype star = line.lastIndexOf('*');
    // In "$AB*03" the star is at 3, so two characters are taken; 0x41 XOR 0x42 is 0x03, which
    // matches.
    const QByteArray body = line.mid(1, star < 0 ? -1 : star - 1);
    if (star >= 0) {
        bool ok = false;
        const int expected = line.mid(star + 1).toInt(&ok, 16);
        unsigned sum = 0;
        for (char c : body)
            sum ^= static_cast<unsigned char>(c);
        // A single hex digit would parse as well, so the length is checked too.
        if (!ok || line.size() - star - 1 != 2 || int(sum) != expected)
            return std::nullopt;
    }
    return body;
}

// ddmm.mmmm with its hemisphere letter, in degrees.
std::optional<double> angleOf(const QByteArray& value, const QByteArray& hemisphere, int degreeDigits)
{
    const qsizetype dot = value.indexOf('.');
    // The point must come right after two digits of minutes, or a value lacking a leading zero
    // would be split in the wrong place. With two degree digits "3530.0" is 35 + 30/60 = 35.5, and
    // S makes it -35.5.
    if (value.size() < degreeDigits + 2 || (dot >= 0 && dot != degreeDigits + 2))
        return std::nullopt;
    bool okDegrees = false;
    bool okMinutes = false;
    const int degrees = value.left(degreeDigits).toInt(&okDegrees);
    const double minutes = value.mid(degreeDigits).toDouble(&okMinutes);
    if (!okDegrees || !okMinutes || !std::isfinite(minutes) || minutes < 0 || minutes >= 60)
        return std::nullopt;
    const double angle = degrees + minutes / 60;
    if (hemisphere == "S" || hemisphere == "W")
        return -angle;
    if (hemisphere == "N" || hemisphere == "E")
        return angle;
    return std::nullopt;
}

// hhmmss(.sss) in milliseconds of the day.
std::optional<qint64> timeOfDay(const QByteArray& value)
{
    if (value.size() < 6)
        return std::nullopt;
    bool okH = false, okM = false, okS = false;
    const int h = value.left(2).toInt(&okH);
    const int m = value.mid(2, 2).toInt(&okM);
    const double s = value.mid(4).toDouble(&okS);
    // Seconds up to 60.999 pass, which admits a leap second; written as a negation, the test also
    // refuses NaN.
    if (!okH || !okM || !okS || h > 23 || m > 59 || !(s >= 0 && s < 61))
        return std::nullopt;
    // "010203.5" gives 3,720,000 + 3,500 = 3,723,500.
    return (h * 3600 + m * 60) * qint64(1000) + qint64(std::llround(s * 1000));
}

struct Reader {
    Track track;
    std::optional<qint64> dayStart;  // the date of the last RMC, at midnight
    qint64 lastTimeOfDay = -1;
    qint64 rolledDays = 0;           // midnights passed since that date by GGA alone

    void sentence(const QList<QByteArray>& f, int line);
    qint64 timeFor(qint64 ofDay, std::optional<qint64> date);
    void place(const QList<QByteArray>& f, int latAt, int line, qint64 time, bool valid);
};

qint64 Reader::timeFor(qint64 ofDay, std::optional<qint64> date)
{
    // An RMC date already includes the midnights passed, so the count starts over. Without a date,
    // a time more than half a day behind the last one means a new day: 1,000 after 86,399,000
    // does, while a small step back is only a sentence out of order.
    if (date) {
        dayStart = date;
        rolledDays = 0;
    } else if (lastTimeOfDay >= 0 && ofDay + DayMs / 2 < lastTimeOfDay) {
        ++rolledDays;  // a GGA log running past midnight
    }
    lastTimeOfDay = ofDay;
    // In a log without any date the days count from 1970-01-01, which still keeps the fixes in
    // order.
    return dayStart.value_or(0) + rolledDays * DayMs + ofDay;
}

void Reader::place(const QList<QByteArray>& f, int latAt, int line, qint64 time, bool valid)
{
    // Without a fix the position fields may be empty, so they are not read and not reported as
    // faults.
    if (!valid) {
        TrackFile::append(track, Fix::lost(time), line);
        return;
    }
    // Four fields in a row from latAt: latitude, its hemisphere, longitude, its hemisphere. They
    // begin at 3 in RMC and at 2 in GGA.
    const auto lat = angleOf(f.value(latAt), f.value(latAt + 1), 2);
    const auto lon = angleOf(f.value(latAt + 2), f.value(latAt + 3), 3);
    if (!lat || !lon || !Geo::isPlace(*lat, *lon)) {
        track.problems.push_back(problemOn(line, QStringLiteral("位置が読めないか範囲外です。")));
        return;
    }
    TrackFile::append(track, Fix{time, *lat, *lon, true}, line);
}

void Reader::sentence(const QList<QByteArray>& f, int line)
{
    // The letters before the last three name the talker, so GPRMC and GNRMC are both read as RMC.
    const QByteArray type = f[0].size() >= 5 ? f[0].right(3) : QByteArray();
    if (type != "RMC" && type != "GGA")
        return;
    // The last fields needed are 9, the date, in RMC and 6, the fix quality, in GGA.
    if (f.size() < (type == "RMC" ? 10 : 7)) {
        track.problems.push_back(problemOn(line, QStringLiteral("欄が足りません。")));
        return;
    }
    const auto ofDay = timeOfDay(f.value(1));
    if (!ofDay) {
        track.problems.push_back(problemOn(line, QStringLiteral("時刻が読めません。")));
        return;
    }
    if (type == "RMC") {
        // Qt reads a two-digit year as 19yy, so 010624 becomes 1924 and then 2024.
        const QDate date = QDate::fromString(QString::fromLatin1(f.value(9)), QStringLiteral("ddMMyy")).addYears(100);
        if (!date.isValid()) {
            track.problems.push_back(problemOn(line, QStringLiteral("日付が読めません。")));
            return;
        }
        const qint64 midnight = date.startOfDay(Qt::UTC).toMSecsSinceEpoch();
        // timeFor() runs for a sentence without a fix too, so the date and the count of midnights
        // keep up.
        place(f, 3, line, timeFor(*ofDay, midnight), f.value(2) == "A");
    } else {
        bool ok = false;
        const int quality = f.value(6).toInt(&ok);
        // Quality 0 means no fix; an unreadable one is treated alike.
        place(f, 2, line, timeFor(*ofDay, std::nullopt), ok && quality > 0);
    }
}

// The date of the log's first RMC at midnight, for the GGA sentences before it.
std::optional<qint64> firstDate(const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines) {
        const auto body = bodyOf(line);
        const QList<QByteArray> f = body ? body->split(',') : QList<QByteArray>();
        if (f.size() >= 10 && f[0].endsWith("RMC")) {
            const QDate date = QDate::fromString(QString::fromLatin1(f[9]), QStringLiteral("ddMMyy")).addYears(100);
            if (date.isValid())
                return date.startOfDay(Qt::UTC).toMSecsSinceEpoch();
        }
    }
    return std::nullopt;
}

} // namespace

bool looksLike(QByteArrayView bytes)
{
    // The first character that is not a space decides, within the first 4096 bytes.
    for (char c : bytes.first(std::min<qsizetype>(bytes.size(), 4096))) {
        if (c == '$')
            return true;
        if (!QChar::isSpace(uchar(c)))
            return false;
    }
    return false;
}

Track parse(QByteArrayView bytes)
{
    Reader reader;
    const QList<QByteArray> lines = bytes.toByteArray().split('\n');
    reader.dayStart = firstDate(lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int line = int(i) + 1;
        // Blank lines are no fault; a log ending in a newline leaves one after the split.
        if (lines[i].trimmed().isEmpty())
            continue;
        const auto body = bodyOf(lines[i]);
        if (!body) {
            reader.track.problems.push_back(problemOn(line, QStringLiteral("NMEAの文として読めません(チェックサムが合いません)。")));
            continue;
        }
        reader.sentence(body->split(','), line);
        if (reader.track.fixes.size() >= TrackFile::MaxFixes) {
            reader.track.failure = QStringLiteral("点が多すぎます(%1点まで)。").arg(TrackFile::MaxFixes);
            break;
        }
    }
    return reader.track;
}

} // namespace NmeaLog
