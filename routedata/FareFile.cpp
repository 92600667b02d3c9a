#include "routedata/FareFile.h"

#include "base/Cp932.h"
#include "base/Cp932Cells.h"
#include "base/FileWrite.h"
#include "base/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <limits>

namespace FareFile {

namespace {

using Failure = ReadResult::Failure;

ReadResult failed(Failure failure, QString what, int record = 0, qint64 offset = -1)
{
    ReadResult result;
    result.failure = failure;
    result.error = Problem{std::move(what), record, offset};
    return result;
}

// Reads little-endian fields front to back from the bytes of a file.
class RecordReader {
public:
    explicit RecordReader(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype pos() const { return m_pos; }
    bool has(qsizetype size) const { return m_bytes.size() - m_pos >= size; }

    template <class T>
    T take()
    {
        const T value = qFromLittleEndian<T>(m_bytes.data() + m_pos);
        m_pos += qsizetype(sizeof(T));
        return value;
    }

    // count values into out, in one copy where the machine is little-endian.
    void takeInt16s(std::int16_t* out, qsizetype count)
    {
        qFromLittleEndian<qint16>(m_bytes.data() + m_pos, count, out);
        m_pos += 2 * count;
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

// Moves past one record; false when the bytes end before the record is complete.
bool skipRecord(RecordReader& reader)
{
    if (!reader.has(2))
        return false;
    const auto nameLength = reader.take<quint16>();
    if (!reader.has(nameLength + FixedRecordBytes - 2))
        return false;
    reader.takeBytes(nameLength + FixedRecordBytes - 2);
    return true;
}

// Decodes one record that skipRecord has found complete.
void decodeRecord(RecordReader& reader, FareRow& row)
{
    const auto nameLength = reader.take<quint16>();
    Cp932::toUnicode(reader.takeBytes(nameLength), row.StopName);
    row.TicketNumber = reader.take<qint16>();
    reader.takeInt16s(row.Columns.data() + 1, ColumnCount);
}

// The refusal of a count that cannot be read on, or nothing when it can.
std::optional<ReadResult> refusedCount(std::int16_t count)
{
    std::optional<ReadResult> result;
    if (count == 0)
        result = failed(Failure::Empty, QStringLiteral("データの数が0です(停留所がありません)。"), 0, 0);
    else if (count == std::numeric_limits<std::int16_t>::min())
        result = failed(Failure::Overflow,
                        QStringLiteral("データの数(%1)は扱えません(桁あふれ)。").arg(count), 0, 0);
    else if (count < 0)
        result = failed(Failure::Negative, QStringLiteral("データの数(%1)が負の数です。").arg(count), 0, 0);
    else if (count > MaxRows)
        result = failed(Failure::TooManyRows,
                        QStringLiteral("データの数(%1)が%2を超えています。").arg(count).arg(MaxRows), 0, 0);
    if (result)
        result->count = count;
    return result;
}

// The bytes a file with this count can use: a record holds at most a 65535-byte name.
qint64 longestFile(std::int16_t count)
{
    return 2 + qint64(count) * (FixedRecordBytes + std::numeric_limits<quint16>::max());
}

Problem nameProblem(const FareRow& row, int record)
{
    const qsizetype at = Cp932::firstUnencodable(row.StopName);
    if (at >= 0 && row.StopName.at(at) == QChar(QChar::ReplacementCharacter))
        return Problem{QStringLiteral("停留所名「%1」の%2文字目はシフトJIS(コードページ932)として読めないバイトでした。")
                           .arg(row.StopName)
                           .arg(QStringView(row.StopName).first(at).toUcs4().size() + 1),
                       record};
    if (at >= 0) {
        const int position = int(QStringView(row.StopName).first(at).toUcs4().size()) + 1;
        const qsizetype width = row.StopName.at(at).isHighSurrogate() ? 2 : 1;
        return Problem{QStringLiteral("停留所名「%1」の%2文字目「%3」はシフトJIS(コードページ932)で表せません。")
                           .arg(row.StopName)
                           .arg(position)
                           .arg(row.StopName.mid(at, width)),
                       record};
    }
    // A character takes at most two bytes, so only long names need measuring.
    const qsizetype bytes = 2 * row.StopName.size() > MaxNameBytes ? Cp932::byteLength(row.StopName) : 0;
    if (bytes > MaxNameBytes)
        return Problem{QStringLiteral("停留所名が長すぎます(%1バイト、最大%2バイト)。").arg(bytes).arg(MaxNameBytes),
                       record};
    return Problem{};
}

// The refusal of a path that is missing, lies in a missing folder or is not a regular
// file; nothing for a regular file.
std::optional<ReadResult> missingOrSpecial(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!QFileInfo(info.absolutePath()).isDir())
            return failed(Failure::FolderMissing, QStringLiteral("フォルダーが見つかりません。"));
        return failed(Failure::FileMissing, QStringLiteral("ファイルがありません。"));
    }
    if (!info.isFile())
        return failed(Failure::NotRegularFile, QStringLiteral("通常のファイルではありません。"));
    return std::nullopt;
}

// Writes one little-endian value at out and moves out past it.
void put(char*& out, std::int16_t value)
{
    qToLittleEndian(value, out);
    out += 2;
}

} // namespace

Checked checkRecords(QByteArrayView bytes)
{
    Checked checked;
    if (bytes.size() < 2) {
        checked.result = failed(Failure::Empty, QStringLiteral("データの数がありません(2バイト未満のファイルです)。"), 0, 0);
        return checked;
    }
    const auto count = qFromLittleEndian<qint16>(bytes.data());
    if (std::optional<ReadResult> refusal = refusedCount(count)) {
        checked.result = std::move(*refusal);
        return checked;
    }
    checked.result.count = count;
    RecordReader reader(bytes.sliced(2));
    for (int r = 1; r <= count; ++r) {
        const qint64 start = 2 + reader.pos();
        if (!skipRecord(reader)) {
            checked.result.failure = Failure::Truncated;
            checked.result.error = Problem{QStringLiteral("データが途中で終わっています(%1区間のうち%2区間目が不完全です)。")
                                               .arg(count)
                                               .arg(r),
                                           r, start};
            return checked;
        }
        checked.complete = r;
    }
    return checked;
}

void decodeRecords(QByteArrayView bytes, int count, FareRow* rows)
{
    RecordReader reader(bytes.sliced(2));
    for (int r = 0; r < count; ++r)
        decodeRecord(reader, rows[r]);
}

ReadResult read(QByteArrayView bytes)
{
    Checked checked = checkRecords(bytes);
    checked.result.rows.resize(std::size_t(checked.complete));
    decodeRecords(bytes, checked.complete, checked.result.rows.data());
    return std::move(checked.result);
}

FileBytes readFileBytes(const QString& path)
{
    QFile file(path);
    QString why;
    const auto unreadable = [&file, &why] {
        FileBytes result{{}, failed(Failure::Unreadable, QStringLiteral("ファイルを読み込めません。"))};
        result.failure->systemError = why.isEmpty() ? file.errorString() : why;
        return result;
    };
    // Only a regular file is opened (checked on the path and again on the descriptor, so
    // a FIFO never blocks the read); why another is refused is asked only then.
    if (!RegularFile::openForReading(file, QIODevice::Unbuffered, &why)) {
        if (std::optional<ReadResult> refusal = missingOrSpecial(path))
            return {{}, std::move(*refusal)};
        return unreadable();
    }
    why.clear();
    QByteArray bytes = file.read(2);
    if (file.error() != QFileDevice::NoError)
        return unreadable();
    // Only a count the reader accepts needs the records; the rest is refused from the head.
    const qint16 count = bytes.size() == 2 ? qFromLittleEndian<qint16>(bytes.constData()) : qint16(0);
    if (count >= 1 && count <= MaxRows) {
        // The records go straight behind the count, in one read.
        const qint64 wanted = std::min(longestFile(count), file.size()) - 2;
        if (wanted > 0) {
            bytes.resize(2 + qsizetype(wanted));
            const qint64 got = file.read(bytes.data() + 2, wanted);
            if (got < 0)
                return unreadable();
            bytes.truncate(2 + qsizetype(got));
        }
    }
    return {std::move(bytes), std::nullopt};
}

ReadResult readFile(const QString& path)
{
    FileBytes file = readFileBytes(path);
    if (file.failure)
        return std::move(*file.failure);
    return read(file.bytes);
}

std::vector<Problem> check(const std::vector<FareRow>& rows)
{
    std::vector<Problem> problems;
    if (rows.size() > std::size_t(MaxRows))
        problems.push_back(Problem{QStringLiteral("停留所の数(%1)が%2を超えています。").arg(rows.size()).arg(MaxRows)});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Problem problem = nameProblem(rows[i], int(i + 1));
        if (!problem.what.isEmpty())
            problems.push_back(std::move(problem));
    }
    return problems;
}

std::vector<Problem> review(const std::vector<FareRow>& rows)
{
    std::vector<Problem> problems;
    if (rows.size() < 2)
        problems.push_back(Problem{QStringLiteral("停留所の数が%1です(始めの区間を選べるのは2つ以上のときです)。")
                                       .arg(rows.size())});
    // The strip cuts a name by character; a board that cuts it into byte pairs breaks a
    // name with an odd run of half-width characters.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!Cp932::pairsAreCells(Cp932::fromUnicode(rows[i].StopName)))
            problems.push_back(Problem{
                QStringLiteral("停留所名「%1」は半角文字の数が奇数の並びを含み、2バイトずつ区切る表示器では文字が割れるか欠けます。")
                    .arg(rows[i].StopName),
                int(i + 1)});
    }
    // A column that has shown a fare keeps showing one: its passengers are on board.
    std::array<bool, ColumnCount + 1> charged{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int k = 1; k <= ColumnCount; ++k) {
            const std::int16_t value = rows[i].Columns[std::size_t(k)];
            if (value > 0)
                charged[std::size_t(k)] = true;
            else if (value == -1 && charged[std::size_t(k)])
                problems.push_back(Problem{
                    QStringLiteral("列%1は前の停留所で運賃を示したのに、ここで-1(その整理券の人はいない)になっています。").arg(k),
                    int(i + 1), -1, k});
        }
    }
    return problems;
}

Encoded encode(const std::vector<FareRow>& rows)
{
    Encoded encoded;
    encoded.problems = check(rows);
    if (!encoded.ok())
        return encoded;
    std::vector<QByteArray> names;
    names.reserve(rows.size());
    qsizetype size = 2;
    for (const FareRow& row : rows) {
        names.push_back(Cp932::fromUnicode(row.StopName));
        size += FixedRecordBytes + names.back().size();
    }
    encoded.bytes.resize(size);
    char* out = encoded.bytes.data();
    put(out, std::int16_t(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        put(out, std::int16_t(quint16(names[i].size())));
        out = std::copy(names[i].cbegin(), names[i].cend(), out);
        put(out, rows[i].TicketNumber);
        for (int k = 1; k <= ColumnCount; ++k)
            put(out, rows[i].Columns[std::size_t(k)]);
    }
    return encoded;
}

std::optional<QString> writeFile(const QString& path, const std::vector<FareRow>& rows)
{
    const Encoded encoded = encode(rows);
    if (!encoded.ok())
        return encoded.problems.front().what;
    return FileWrite::replace(path, encoded.bytes);
}

} // namespace FareFile
