#include "base/FileWrite.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace FileWrite {

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Failure failureOf(int error, Failure otherwise)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return Failure::DiskFull;
    case EFBIG: return Failure::TooLarge;
    default: return otherwise;
    }
}

Error systemError(const QString& path, Failure otherwise, int error, const QString& fallback)
{
    if (error == 0)
        return {otherwise, path, fallback, 0};
    return {failureOf(error, otherwise), path, systemText(error), error};
}

// The new file takes the permission bits of the one it replaces (a new file starts with
// the umask's) and, when the process may give them, its owner and group, so that saving
// as root does not take a user's file away from them.
void keepOwnerAndMode(int fd, const struct stat& old)
{
    ::fchmod(fd, old.st_mode & 07777);
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Neither owner nor group may be given: the new file stays the writer's.
    }
    ::fchmod(fd, old.st_mode & 07777); // fchown clears set-id bits; give them back
}

// Every byte reaches the file: a write the file system cuts short is followed up, and
// one that writes nothing is the failure it is, with the system's reason.
std::optional<Error> writeAll(QSaveFile& file, const QString& path, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        errno = 0;
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return systemError(path, Failure::Write, errno, file.errorString());
        done += qsizetype(written);
    }
    return std::nullopt;
}

// What is at the path, when anything is, refused as save() refuses it.
std::optional<Error> refusalOf(const QString& path, const struct stat& old, ReadOnlyTargets readOnly)
{
    if (!S_ISREG(old.st_mode))
        return Error{Failure::NotRegular, path, QStringLiteral("通常のファイルではありません。")};
    if (readOnly == ReadOnlyTargets::Refuse && !(old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        return Error{Failure::ReadOnly, path, QStringLiteral("読み取り専用のファイルです。")};
    return std::nullopt;
}

} // namespace

QString Error::text() const
{
    switch (failure) {
    case Failure::NotRegular: return QStringLiteral("%1 は通常のファイルではありません。").arg(path);
    case Failure::ReadOnly: return QStringLiteral("%1 は読み取り専用のファイルです。").arg(path);
    default: return QStringLiteral("%1 を書き込めません: %2").arg(path, reason);
    }
}

std::optional<Error> save(const QString& path, QByteArrayView bytes, ReadOnlyTargets readOnly)
{
    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &old) == 0;
    if (exists)
        if (std::optional<Error> refused = refusalOf(path, old, readOnly))
            return refused;

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return systemError(path, Failure::Create, errno, file.errorString());
    if (exists)
        keepOwnerAndMode(file.handle(), old);
    if (std::optional<Error> failed = writeAll(file, path, bytes))
        return failed;
    // The data reach the disk before the new file takes the old one's place.
    if (::fsync(file.handle()) != 0) {
        const int error = errno;
        if (error != EINVAL && error != EROFS)
            return systemError(path, Failure::Write, error, file.errorString());
    }
    errno = 0;
    if (!file.commit())
        return systemError(path, Failure::Replace, errno, file.errorString());
    return std::nullopt;
}

std::optional<Error> refusal(const QString& path, ReadOnlyTargets readOnly)
{
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) != 0)
        return std::nullopt;
    return refusalOf(path, old, readOnly);
}

std::optional<QString> replace(const QString& path, QByteArrayView bytes)
{
    if (std::optional<Error> failed = save(path, bytes))
        return failed->text();
    return std::nullopt;
}

} // namespace FileWrite
