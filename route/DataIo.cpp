#include "route/DataIo.h"

#include "base/Cp932.h"
#include "base/MessageBox.h"
#include "base/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace DataIo {

std::array<FareRow, MaxRows + 1> FareTable;
std::int16_t RowCount = 0;
std::int16_t CurrentRow = 0;
std::int16_t SectionNumber = 0; // 0 until the first route setting
QString RouteNumber;
QString RouteFileStem;

namespace {

constexpr int ColumnCount = 150;
constexpr int FirstColumnField = 3;
constexpr int LastField = FirstColumnField + ColumnCount - 1; // 152
constexpr qsizetype FixedRecordBytes = 2 + 2 + 2 * ColumnCount; // 304, without the name

const QString CrLf = QStringLiteral("\r\n");

const QString MissingFileText = QStringLiteral("指定した系統のデータがありません...");
const QString NoRecordsText = QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
const QString SectionTooLargeText = QStringLiteral("指定した区間はデータの数よりも多いです...") + CrLf
    + QStringLiteral("  解決法：正しい区間を入力して下さい.");

QString tooManyRecordsText(int count)
{
    return QStringLiteral("指定した系統のデータは区間の数(%1)が%2を超えています...").arg(count).arg(MaxRows)
        + CrLf + QStringLiteral("  解決法：区間の数を%1以下にして下さい.").arg(MaxRows);
}

QString truncatedText(int complete, int count)
{
    return QStringLiteral("指定した系統のデータが途中で終わっています(%1区間のうち%2区間まで)...")
               .arg(count).arg(complete)
        + CrLf + QStringLiteral("  解決法：データを作り直して下さい.");
}

QString overflowText(int count)
{
    return QStringLiteral("指定した系統のデータの数(%1)は扱えません(桁あふれ)...").arg(count);
}

QString folderMissingText(const QString& path)
{
    return QStringLiteral("指定したフォルダーが見つかりません...") + CrLf + QStringLiteral("  ")
        + QFileInfo(path).absolutePath();
}

QString unreadableText(const QString& reason)
{
    return QStringLiteral("指定した系統のデータを読み込めません...") + CrLf + QStringLiteral("  ") + reason;
}

QString unreadableText(const QFile& file)
{
    return unreadableText(file.errorString());
}

QString farePath(const QString& folder, const QString& stem)
{
    const bool needsSeparator = !folder.isEmpty() && !folder.endsWith(QLatin1Char('/'));
    return folder + (needsSeparator ? QStringLiteral("/") : QString()) + stem
        + QStringLiteral(".hy3");
}

// Reads little-endian fields front to back from the bytes of a file.
class RecordReader {
public:
    explicit RecordReader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool has(qsizetype size) const { return m_bytes.size() - m_pos >= size; }

    template <class T>
    T take()
    {
        const T value = qFromLittleEndian<T>(m_bytes.data() + m_pos);
        m_pos += qsizetype(sizeof(T));
        return value;
    }

    QByteArrayView takeBytes(qsizetype size)
    {
        const QByteArrayView part = m_bytes.sliced(m_pos, size);
        m_pos += size;
        return part;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Decodes one record; false when the bytes end before the record is complete.
bool readRecord(RecordReader& reader, FareRow& row)
{
    if (!reader.has(2))
        return false;
    const auto nameLength = reader.take<quint16>();
    if (!reader.has(nameLength + FixedRecordBytes - 2))
        return false;
    row.StopName = Cp932::toUnicode(reader.takeBytes(nameLength));
    row.TicketNumber = reader.take<qint16>();
    for (int k = 1; k <= ColumnCount; ++k)
        row.Columns[k] = reader.take<qint16>();
    return true;
}

// The records of a file, or the message that refuses it.
struct FareFile {
    std::vector<FareRow> rows;
    std::optional<QString> failure;
};

FareFile refused(QString text)
{
    return FareFile{{}, std::move(text)};
}

// Checks the count against the section; a refusal text, or nothing when it may be read.
std::optional<QString> checkCount(std::int16_t count, std::int16_t section)
{
    if (count == 0)
        return NoRecordsText;
    if (count == std::numeric_limits<std::int16_t>::min())
        return overflowText(count);
    if (count - 1 < section)
        return SectionTooLargeText;
    if (count > MaxRows)
        return tooManyRecordsText(count);
    return std::nullopt;
}

FareFile parseRecords(QByteArrayView body, std::int16_t count)
{
    FareFile result;
    result.rows.resize(std::size_t(count));
    RecordReader reader(body);
    for (int r = 0; r < count; ++r) {
        if (!readRecord(reader, result.rows[std::size_t(r)]))
            return refused(truncatedText(r, count));
    }
    return result;
}

// The bytes after the count, in one read; nothing when the read fails.
std::optional<QByteArray> readBody(QFile& file, std::int16_t count)
{
    // A record holds at most a 65535-byte name; nothing past N records is needed.
    const qint64 longest = qint64(count) * (FixedRecordBytes + std::numeric_limits<quint16>::max());
    QByteArray body(qsizetype(std::min(longest, file.size() - file.pos())), Qt::Uninitialized);
    const qint64 got = file.read(body.data(), body.size());
    if (got < 0)
        return std::nullopt;
    body.truncate(qsizetype(got));
    return body;
}

// Opens, reads and closes the file in one pass; nothing outside is touched.
FareFile readFareFile(const QString& path, std::int16_t section)
{
    QFile file(path);
    QString why;
    if (!RegularFile::openForReading(file, QIODevice::Unbuffered, &why)) {
        if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
            return refused(folderMissingText(path));
        return refused(QFileInfo::exists(path) ? unreadableText(why) : MissingFileText);
    }
    const QByteArray head = file.read(2);
    if (file.error() != QFileDevice::NoError)
        return refused(unreadableText(file));
    // A file too short to hold the count holds no records.
    const auto count = head.size() < 2 ? qint16(0) : qFromLittleEndian<qint16>(head.constData());
    if (const auto refusal = checkCount(count, section))
        return refused(*refusal);
    const std::optional<QByteArray> body = readBody(file, count);
    if (!body)
        return refused(unreadableText(file));
    return parseRecords(*body, count);
}

// Moves the records into rows 1..N; every row after them is left empty.
void storeRows(std::vector<FareRow>& rows)
{
    ClearFareTable();
    std::move(rows.begin(), rows.end(), FareTable.begin() + 1);
}

} // namespace

void ClearFareTable()
{
    FareTable.fill(FareRow{});
}

// A value of the wrong kind for the field (a number for the name, text for a number)
// throws std::bad_variant_access.
void SetFareField(int row, int field, const std::variant<QString, std::int16_t>& value)
{
    if (row < 1 || row > MaxRows || field < 1 || field > LastField)
        throw std::out_of_range("fare table index out of range");
    FareRow& target = FareTable[std::size_t(row)];
    if (field == 1) {
        target.StopName = std::get<QString>(value);
        return;
    }
    const std::int16_t number = std::get<std::int16_t>(value);
    if (field == 2)
        target.TicketNumber = number;
    else
        target.Columns[std::size_t(field - FirstColumnField + 1)] = number;
}

bool LoadFareFile(const QString& fareFolder, const QString& routeFileStem, std::int16_t section)
{
    FareFile file = readFareFile(farePath(fareFolder, routeFileStem), section);
    if (file.failure) {
        MessageBox::show(nullptr, *file.failure);
        return false;
    }
    storeRows(file.rows);
    // The count and the position change together with the table, so stepping never
    // reaches rows that a refused file did not fill.
    RowCount = std::int16_t(file.rows.size());
    CurrentRow = std::int16_t(section - 1);
    return true;
}

QString FileStemOf(const QString& routeNumber)
{
    const QString text = routeNumber.trimmed();
    qsizetype end = 0;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
        ++end;
    qsizetype start = 0;
    while (start < end && text.at(start) == QLatin1Char('0'))
        ++start;
    return start == end ? QStringLiteral("0") : text.sliced(start, end - start);
}

} // namespace DataIo
