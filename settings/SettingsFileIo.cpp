#include "settings/SettingsFileIo.h"

#include "base/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <sys/stat.h>

namespace SettingsFileIo {

namespace {

CodedError accessError(const QFileDevice& file)
{
    return {SettingsErrors::FileAccess,
            QStringLiteral("設定ファイルにアクセスできません。（%1: %2）").arg(file.fileName(), file.errorString())};
}

CodedError refusedTarget(const QString& path, const QString& reason)
{
    return {SettingsErrors::FileAccess, QStringLiteral("設定ファイルを保存しません。%1（%2）").arg(reason, path)};
}

void checkTarget(const QString& path)
{
    switch (RegularFile::checkTarget(path)) {
    case RegularFile::Target::NotRegular:
        throw refusedTarget(path, QStringLiteral("通常のファイルではありません。"));
    case RegularFile::Target::ReadOnly:
        throw refusedTarget(path, QStringLiteral("読み取り専用のファイルです。"));
    case RegularFile::Target::Absent:
    case RegularFile::Target::Writable:
        break;
    }
}

// The new file takes the old one's permission bits (the temporary file starts with the
// creator's umask).
void keepMode(QSaveFile& file, int mode)
{
    if (mode >= 0 && file.handle() >= 0)
        ::fchmod(file.handle(), mode_t(mode));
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

// The file is written unbuffered and every short write is followed up, so that a write
// the file system cuts short is seen as the failure it is instead of passing as success.
void save(const SettingsFile& settings, const QString& path)
{
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    settings.write(content);
    const QByteArray& bytes = content.data();

    checkTarget(path);
    const int mode = RegularFile::modeOf(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw accessError(file);
    keepMode(file, mode);
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            throw CodedError{SettingsErrors::DeviceIo,
                                QStringLiteral("設定ファイルを最後まで書き込めませんでした。（%1）").arg(file.errorString())};
        done += written;
    }
    if (!file.commit())
        throw accessError(file);
}

} // namespace SettingsFileIo
