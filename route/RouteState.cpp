#include "route/RouteState.h"

#include "routedata/FareFile.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr int MaxRows = RouteState::MaxRows;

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

// The message that refuses a read, in the order the load checks: the file, its count
// against the section, then its records, of which complete were whole. Nothing when the
// rows may be stored.
std::optional<QString> refusalOf(const FareFile::ReadResult& file, int complete, const QString& path,
                                 std::int16_t section)
{
    using Failure = FareFile::ReadResult::Failure;
    switch (file.failure) {
    case Failure::FolderMissing:
        return folderMissingText(path);
    case Failure::FileMissing:
        return MissingFileText;
    case Failure::NotRegularFile:
        return unreadableText(file.error->what);
    case Failure::Unreadable:
        return unreadableText(file.systemError);
    default:
        break;
    }
    if (const auto refusal = checkCount(file.count, section))
        return refusal;
    if (file.failure == Failure::Truncated)
        return truncatedText(complete, file.count);
    return std::nullopt;
}

// Decodes the records into rows 1..N; every row after them, and the unused row 0, is
// left empty. Rows 1..N are overwritten whole, so only the others need clearing.
void storeRows(std::array<FareRow, MaxRows + 1>& table, QByteArrayView bytes, int count)
{
    table[0] = FareRow{};
    FareFile::decodeRecords(bytes, count, table.data() + 1);
    std::fill(table.begin() + 1 + count, table.end(), FareRow{});
}

} // namespace

RouteState::FareLoad RouteState::LoadFareFile(const QString& fareFolder, const QString& routeFileStem,
                                              std::int16_t section)
{
    const QString path = FarePath(fareFolder, routeFileStem);
    // The file is checked whole before a row changes; its records are then decoded
    // straight into the table.
    const FareFile::FileBytes file = FareFile::readFileBytes(path);
    const FareFile::Checked checked = file.failure ? FareFile::Checked{} : FareFile::checkRecords(file.bytes);
    const FareFile::ReadResult& found = file.failure ? *file.failure : checked.result;
    if (const auto refusal = refusalOf(found, checked.complete, path, section))
        return {*refusal};
    storeRows(FareTable, file.bytes, checked.complete);
    // The count and the position change together with the table, so stepping never
    // reaches rows that a refused file did not fill.
    RowCount = std::int16_t(checked.complete);
    CurrentRow = std::int16_t(section - 1);
    return {};
}

QString RouteState::FarePath(const QString& fareFolder, const QString& routeFileStem)
{
    const bool needsSeparator = !fareFolder.isEmpty() && !fareFolder.endsWith(QLatin1Char('/'));
    return fareFolder + (needsSeparator ? QStringLiteral("/") : QString()) + routeFileStem
        + QStringLiteral(".hy3");
}

QString RouteState::FileStemOf(const QString& routeNumber)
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
