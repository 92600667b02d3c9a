/*
 * Reads, checks and writes the stops' times, places and distances as CSV text beside a fare file.
 * readFor tries the .stops path and turns to the old distance path only when the first is not
 * found; both go through readFile, which checks existence and size and hands the bytes to a
 * parser. parse finds the columns from the header, then a LineReader takes line after line, the
 * row number deciding the place in the result. textOf and setFrom convert single values, so encode
 * and parse share one notation.
 */
#include "routedata/StopsFile.h"

#include "base/FileWrite.h"
#include "base/RegularFile.h"
#include "base/TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <array>
#include <cmath>

namespace StopsFile {

namespace {

// Arrival to Km must keep the order of Value, because take turns a column into a Value by
// subtracting Arrival.
enum Column { RowColumn, Arrival, Departure, Latitude, Longitude, Km, ColumnCount };

const std::array<QLatin1StringView, ColumnCount> ColumnNames = {
    QLatin1StringView("row"),       QLatin1StringView("arrival"),   QLatin1StringView("departure"),
    QLatin1StringView("latitude"),  QLatin1StringView("longitude"), QLatin1StringView("km")};

const std::array<const char*, ColumnCount> ColumnLabels = {"行", "到着時刻", "発車時刻", "緯度", "経度", "キロ程"};

// Where each column is in a line; -1 when the header lacks it.
using ColumnPlaces = std::array<int, ColumnCount>;

// A missing column (-1) and a line that ends early both read as an empty field, so callers need no
// bounds check.
QString fieldOf(const QStringList& fields, int place)
{
    if (place < 0 || place >= fields.size())
        return {};
    QString text = fields[place].trimmed();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2).trimmed();
    return text;
}

// One known name is enough to make the line a header. Case does not matter, unknown names are
// skipped, and of two equal names the first keeps the place.
std::optional<ColumnPlaces> headerPlaces(const QStringList& fields)
{
    ColumnPlaces places;
    places.fill(-1);
    bool any = false;
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = fieldOf(fields, i).toLower();
        for (int c = 0; c < ColumnCount; ++c) {
            if (name == ColumnNames[c] && places[c] < 0) {
                places[c] = i;
                any = true;
            }
        }
    }
    if (!any)
        return std::nullopt;
    return places;
}

// Empty text gives nullopt with ok true, refused text nullopt with ok false, so a caller must look
// at ok to tell them apart. Both bounds are allowed values.
std::optional<double> numberIn(const QString& text, double low, double high, bool* ok)
{
    *ok = true;
    if (text.isEmpty())
        return std::nullopt;
    const double value = text.toDouble(ok);
    if (!*ok || !std::isfinite(value) || value < low || value > high) {
        *ok = false;
        return std::nullopt;
    }
    return value;
}

DataProblem problemAt(int line, int field, const QString& what)
{
    DataProblem p;
    p.line = line;
    p.field = field;
    p.what = what;
    return p;
}

// Carries what a line needs from the lines before it. seen has MaxRows + 1 entries so that rows 1
// to 301 index it directly; result is a reference and must outlive the reader.
struct LineReader {
    ReadResult& result;
    ColumnPlaces places;
    int lastRow = 0;
    std::vector<bool> seen = std::vector<bool>(MaxRows + 1, false);

    void take(const QStringList& fields, int line);
    std::optional<int> rowOf(const QStringList& fields, int line);
    void refuse(int line, int column, const QString& text)
    {
        result.problems.push_back(problemAt(line, places[column] + 1,
            QStringLiteral("%1「%2」は読めません。").arg(QString::fromUtf8(ColumnLabels[column]), text)));
    }
};

// The line's row: its number, or the one after the line before when it is empty.
std::optional<int> LineReader::rowOf(const QStringList& fields, int line)
{
    const QString text = fieldOf(fields, places[RowColumn]);
    if (text.isEmpty())
        return lastRow + 1;
    bool ok = false;
    const int row = text.toInt(&ok);
    if (!ok) {
        refuse(line, RowColumn, text);
        return std::nullopt;
    }
    return row;
}

void LineReader::take(const QStringList& fields, int line)
{
    const std::optional<int> number = rowOf(fields, line);
    if (!number)
        return;
    const int row = *number;
    // This must come before seen[row], which is indexed without a check. An empty row field after
    // row 301 counts as 302 and is refused here.
    if (row < 1 || row > MaxRows) {
        result.problems.push_back(problemAt(line, places[RowColumn] + 1,
            QStringLiteral("行 %1 は1から%2の範囲にありません。").arg(row).arg(MaxRows)));
        return;
    }
    if (seen[row]) {
        result.problems.push_back(problemAt(line, places[RowColumn] + 1,
            QStringLiteral("行 %1 は既に前の行にあります。").arg(row)));
        return;
    }
    // The line now owns its row even if fields are refused below, so a later line with the same
    // row is a duplicate. Lines refused above leave lastRow as it was.
    seen[row] = true;
    lastRow = row;
    Stop stop;
    for (int column = Arrival; column < ColumnCount; ++column) {
        const QString text = fieldOf(fields, places[column]);
        if (!setFrom(stop, Value(column - Arrival), text))
            refuse(line, column, text);
    }
    // Lines may come in another order or leave rows out, so the list only grows: row 5 after row 2
    // makes five stops, with 3 and 4 empty.
    if (result.stops.size() < std::size_t(row))
        result.stops.resize(row);
    result.stops[row - 1] = stop;
}

bool allEmpty(const Stops& stops)
{
    for (const Stop& s : stops) {
        if (!s.isEmpty())
            return false;
    }
    return true;
}

// A missing file gives found false and no failure; an existing one gives found true even when it
// cannot be read. readFor relies on that difference.
ReadResult readFile(const QString& path, ReadResult (*parser)(QByteArrayView))
{
    ReadResult result;
    if (!QFileInfo::exists(path))
        return result;
    result.found = true;
    QFile file(path);
    QString why;
    if (!RegularFile::openForReading(file, {}, &why)) {
        result.failure = why;
        return result;
    }
    // One byte over the limit is enough to show that a file is too large: 1048576 bytes pass,
    // 1048577 do not.
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes) {
        result.failure = QStringLiteral("%1 は大きすぎます(1 MiB まで)。").arg(QFileInfo(path).fileName());
        return result;
    }
    ReadResult parsed = parser(bytes);
    parsed.found = true;
    return parsed;
}

} // namespace

bool Stop::isEmpty() const
{
    return !arrival && !departure && !latitude && !longitude && !km;
}

QString pathFor(const QString& fareFile)
{
    return fareFile + QStringLiteral(".stops");
}

QString oldDistancePathFor(const QString& fareFile)
{
    return fareFile + QStringLiteral(".km");
}

QString textOf(const Stop& stop, Value value)
{
    const auto number = [](const std::optional<double>& v) { return v ? QString::number(*v, 'g', 12) : QString(); };
    switch (value) {
    case Value::Arrival:
        return timeText(stop.arrival);
    case Value::Departure:
        return timeText(stop.departure);
    case Value::Latitude:
        return number(stop.latitude);
    case Value::Longitude:
        return number(stop.longitude);
    case Value::Km:
        return number(stop.km);
    }
    return {};
}

// The value is assigned whether or not the text reads, so a failure clears what the stop held
// before.
bool setFrom(Stop& stop, Value value, QStringView text)
{
    bool ok = true;
    const QString t = text.trimmed().toString();
    switch (value) {
    case Value::Arrival:
        stop.arrival = parseTime(t, &ok);
        break;
    case Value::Departure:
        stop.departure = parseTime(t, &ok);
        break;
    case Value::Latitude:
        stop.latitude = numberIn(t, -90, 90, &ok);
        break;
    case Value::Longitude:
        stop.longitude = numberIn(t, -180, 180, &ok);
        break;
    case Value::Km:
        stop.km = numberIn(t, 0, 1e6, &ok);
        break;
    }
    return ok;
}

QString timeText(std::optional<int> seconds)
{
    if (!seconds)
        return {};
    const int s = *seconds;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Hours take one or two digits, minutes and seconds exactly two and below 60, so 99:59:59 is the
// latest time. 25:30 goes 25, then 25 * 60 + 30 = 1530, then 91800 for the missing seconds. ok may
// be null.
std::optional<int> parseTime(QStringView text, bool* ok)
{
    bool fine = true;
    std::optional<int> seconds;
    const QStringView t = text.trimmed();
    if (!t.isEmpty()) {
        const QList<QStringView> parts = t.split(QLatin1Char(':'));
        fine = parts.size() == 2 || parts.size() == 3;
        int total = 0;
        for (qsizetype i = 0; fine && i < parts.size(); ++i) {
            bool digit = parts[i].size() >= 1 && parts[i].size() <= 2;
            for (QChar c : parts[i])
                digit = digit && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            const int value = digit ? parts[i].toInt() : -1;
            fine = digit && (i == 0 || (parts[i].size() == 2 && value < 60));
            total = total * 60 + value;
        }
        if (parts.size() == 2)
            total *= 60;
        if (fine)
            seconds = total;
    }
    if (ok)
        *ok = fine;
    return seconds;
}

ReadResult parse(QByteArrayView bytes)
{
    ReadResult result;
    const QString text = TextEncoding::decode(TextEncoding::withoutBom(bytes), TextEncoding::Kind::Utf8);
    const QStringList lines = text.split(QLatin1Char('\n'));
    LineReader reader{result, {}};
    bool header = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (!header) {
            header = true;
            if (const auto places = headerPlaces(fields)) {
                reader.places = *places;
                continue;
            }
            // Without a header the first line is reported but not lost: the columns take their
            // standard order and the same line goes on to take as data.
            result.problems.push_back(problemAt(i + 1, 0,
                QStringLiteral("見出し行(row,arrival,departure,latitude,longitude,km)がありません。")));
            for (int c = 0; c < ColumnCount; ++c)
                reader.places[c] = c;
        }
        reader.take(fields, i + 1);
    }
    return result;
}

// Line n is row n. A distance that cannot be read becomes an empty stop without a problem, and
// lines after the 301st are ignored.
ReadResult parseDistances(QByteArrayView bytes)
{
    ReadResult result;
    const QList<QByteArray> lines = bytes.toByteArray().split('\n');
    for (qsizetype i = 0; i < lines.size() && i < MaxRows; ++i) {
        bool ok = true;
        Stop stop;
        stop.km = numberIn(QString::fromUtf8(lines[i]).trimmed(), 0, 1e6, &ok);
        result.stops.push_back(stop);
    }
    // A final newline makes split give one more, empty line, which goes here; gaps between
    // distances stay and keep the rows in place.
    while (!result.stops.empty() && result.stops.back().isEmpty())
        result.stops.pop_back();
    return result;
}

ReadResult readFor(const QString& fareFile)
{
    // A .stops file that exists but fails to read also returns here, so its failure is not hidden
    // by older distances.
    ReadResult stops = readFile(pathFor(fareFile), parse);
    if (stops.found)
        return stops;
    return readFile(oldDistancePathFor(fareFile), parseDistances);
}

// Values are compared with the last known ones, across stops that have none: leaving at 8:00, an
// empty stop, then arriving at 7:55 reports row 3. The last value moves even after a drop, so
// distances 5, 3, 4 report only the 3.
std::vector<DataProblem> review(const Stops& stops)
{
    std::vector<DataProblem> problems;
    auto add = [&](int row, const QString& what) {
        DataProblem p;
        p.record = row;
        p.what = what;
        problems.push_back(p);
    };
    std::optional<int> lastTime;
    std::optional<double> lastKm;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const Stop& s = stops[i];
        const int row = int(i) + 1;
        if (s.arrival && s.departure && *s.departure < *s.arrival)
            add(row, QStringLiteral("行 %1: 発車時刻が到着時刻より前です。").arg(row));
        if (s.latitude.has_value() != s.longitude.has_value())
            add(row, QStringLiteral("行 %1: 緯度と経度の片方しかありません。").arg(row));
        const std::optional<int> arrives = s.arrival ? s.arrival : s.departure;
        if (arrives && lastTime && *arrives < *lastTime)
            add(row, QStringLiteral("行 %1: 時刻が前の停留所より前です。").arg(row));
        if (s.km && lastKm && *s.km < *lastKm)
            add(row, QStringLiteral("行 %1: キロ程が前の停留所より小さくなっています。").arg(row));
        if (s.leaves())
            lastTime = s.leaves();
        if (s.km)
            lastKm = s.km;
    }
    return problems;
}

// Empty stops are left out, which is why each line carries its row number. Rows past 301 are not
// written, as parse would refuse them.
QByteArray encode(const Stops& stops)
{
    QString text = QStringLiteral("row,arrival,departure,latitude,longitude,km\n");
    for (std::size_t i = 0; i < stops.size() && i < std::size_t(MaxRows); ++i) {
        const Stop& s = stops[i];
        if (s.isEmpty())
            continue;
        QStringList fields{QString::number(i + 1)};
        for (int v = 0; v < ValueCount; ++v)
            fields << textOf(s, Value(v));
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

std::optional<QString> writeFor(const QString& fareFile, const Stops& stops)
{
    const QString path = pathFor(fareFile);
    // An empty list counts as all empty, and having nothing to remove is a success.
    if (allEmpty(stops)) {
        if (RegularFile::isRegular(path) && !QFile::remove(path))
            return QStringLiteral("%1 を削除できません。").arg(path);
        return std::nullopt;
    }
    return FileWrite::replace(path, encode(stops));
}

} // namespace StopsFile
