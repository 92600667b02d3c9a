#include "settings/SettingsFileIo.h"

#include "base/FileWrite.h"
#include "base/RegularFile.h"

#include <QBuffer>
#include <QFile>

namespace SettingsFileIo {

namespace {

// A device node, FIFO or folder in the file's place (also behind a symbolic link) and a
// file whose mode forbids writing are left exactly as they are; a write that fails
// part-way leaves the old file.
CodedError saveError(const FileWrite::Error& error)
{
    switch (error.failure) {
    case FileWrite::Failure::NotRegular:
        return {SettingsErrors::FileAccess,
                QStringLiteral("設定ファイルを保存しません。通常のファイルではありません。（%1）").arg(error.path)};
    case FileWrite::Failure::ReadOnly:
        return {SettingsErrors::FileAccess,
                QStringLiteral("設定ファイルを保存しません。読み取り専用のファイルです。（%1）").arg(error.path)};
    case FileWrite::Failure::Write:
    case FileWrite::Failure::DiskFull:
    case FileWrite::Failure::TooLarge:
        return {SettingsErrors::DeviceIo,
                QStringLiteral("設定ファイルを最後まで書き込めませんでした。（%1）").arg(error.reason)};
    case FileWrite::Failure::Create:
    case FileWrite::Failure::Replace:
        break;
    }
    return {SettingsErrors::FileAccess,
            QStringLiteral("設定ファイルにアクセスできません。（%1: %2）").arg(error.path, error.reason)};
}

} // namespace

SettingsFile load(const QString& path)
{
    QFile file(path);
    QString why;
    if (!RegularFile::openForReading(file, {}, &why))
        throw CodedError{SettingsErrors::FileAccess,
                            QStringLiteral("設定ファイルにアクセスできません。（%1: %2）").arg(path, why)};
    SettingsFile settings;
    settings.read(file);
    return settings;
}

void save(const SettingsFile& settings, const QString& path)
{
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    settings.write(content);
    if (std::optional<FileWrite::Error> failed = FileWrite::save(path, content.data()))
        throw saveError(*failed);
}

} // namespace SettingsFileIo
