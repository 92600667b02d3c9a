/*
 * Does the file work of the converting commands: reads the input up to a size limit, names the
 * output and replaces it. Failures come back as message text for the caller to print.
 */
#include "datatool/Files.h"

#include "base/FileWrite.h"
#include "base/RegularFile.h"

#include <QFileInfo>

namespace DataTool {

namespace {

const QString Utf8Mark = QStringLiteral(".utf8");

// path without its last suffix when it ends in that suffix (any case), else path.
QString withoutSuffix(const QString& path, const QString& suffix)
{
    // "12.HY3" becomes "12", while "12.txt" stays whole and so turns into "12.txt.csv" under
    // to-csv.
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path.chopped(suffix.size()) : path;
}

} // namespace

Input readInput(const QString& path)
{
    RegularFile::Contents contents = RegularFile::readAll(path, MaxInputBytes);
    using Read = RegularFile::Contents::Failure;
    switch (contents.failure) {
    case Read::None: return Input{std::move(contents.bytes), std::nullopt};
    case Read::Missing: return Input{{}, QStringLiteral("ファイルがありません。")};
    case Read::NotRegular: return Input{{}, QStringLiteral("通常のファイルではありません。")};
    case Read::TooLarge:
        return Input{{}, QStringLiteral("ファイルが大きすぎます(%1バイト、扱えるのは%2バイトまで)。")
                             .arg(contents.size)
                             .arg(MaxInputBytes)};
    case Read::Unreadable: break;
    }
    return Input{{}, QStringLiteral("読み込めません: %1").arg(contents.why)};
}

QString defaultOutput(Command command, const QString& input)
{
    const QString csv = QStringLiteral(".csv");
    switch (command) {
    case Command::ToCsv:
        return withoutSuffix(input, QStringLiteral(".hy3")) + csv;
    case Command::FromCsv:
        return withoutSuffix(input, csv) + QStringLiteral(".hy3");
    case Command::TpToUtf8:
        return withoutSuffix(input, csv) + Utf8Mark + csv;
    case Command::TpFromUtf8: {
        const QString stem = withoutSuffix(input, csv);
        // "12tp.utf8.csv" goes back to "12tp.csv". "12tp.csv" becomes "12tp.cp932.csv", because
        // the plain name would be the input itself.
        return stem.endsWith(Utf8Mark, Qt::CaseInsensitive) ? stem.chopped(Utf8Mark.size()) + csv
                                                             : stem + QStringLiteral(".cp932") + csv;
    }
    default:
        return {};
    }
}

std::optional<QString> outputIsInput(const QString& input, const QString& output)
{
    const QFileInfo in(input);
    const QFileInfo out(output);
    // canonicalFilePath resolves links and "..", so another spelling of the same file is caught.
    // It is empty for a missing file, so without exists() two missing files would count as the
    // same one.
    if (out.exists() && out.canonicalFilePath() == in.canonicalFilePath())
        return QStringLiteral("入力ファイルそのものです(入力は上書きしません)。-o で別の名前を指定して下さい。");
    return std::nullopt;
}

std::optional<QString> writeOutput(const QString& input, const QString& output, const QByteArray& bytes)
{
    // Repeats the test that inputOf makes before reading, so a write does not depend on the caller
    // having asked.
    if (std::optional<QString> refusal = outputIsInput(input, output))
        return refusal;
    return FileWrite::replace(output, bytes);
}

} // namespace DataTool
