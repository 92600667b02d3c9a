/*
 * Looks at what a path leads to before it is opened or replaced. Reading runs down one chain:
 * readAll calls openForReading, which calls openDescriptor, and that checks the mode by name,
 * opens without blocking and checks again on the descriptor. Each failure travels back up as a
 * return value, with a sentence for the user where one is asked for. checkTarget and modeOf open
 * nothing and judge by the mode bits alone.
 */
#include "base/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

QString notRegularText()
{
    return QStringLiteral("通常のファイルではありません。");
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Clears O_NONBLOCK so that later reads wait for data as on any regular file.
bool makeBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

} // namespace

bool isRegular(const QString& path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

int openDescriptor(const QString& path, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0) {
        if (why)
            *why = systemText(errno);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        if (why)
            *why = notRegularText();
        return -1;
    }
    // A plain read-only open of a FIFO waits for a writer; O_NONBLOCK makes it return at once.
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (why)
            *why = systemText(errno);
        return -1;
    }
    // fstat asks about the file that was really opened, so a path exchanged since the first stat
    // is noticed here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !makeBlocking(fd)) {
        ::close(fd);
        if (why)
            *why = notRegularText();
        return -1;
    }
    return fd;
}

bool openForReading(QFile& file, QIODevice::OpenMode extra, QString* why)
{
    const int fd = openDescriptor(file.fileName(), why);
    if (fd < 0)
        return false;
    // From a successful open on, file owns fd and closes it; after a failed one it is closed here.
    if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

Contents readAll(const QString& path, qint64 maxBytes)
{
    Contents contents;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        // Kept at once, since later calls may change errno.
        const int error = errno;
        contents.failure = error == ENOENT || error == ENOTDIR ? Contents::Failure::Missing : Contents::Failure::Unreadable;
        contents.why = systemText(error);
        return contents;
    }
    QFile file(path);
    if (!openForReading(file, QIODevice::Unbuffered, &contents.why)) {
        // The mode seen before opening picks the kind: a folder gives NotRegular, a regular file
        // without read permission gives Unreadable.
        contents.failure = S_ISREG(info.st_mode) ? Contents::Failure::Unreadable : Contents::Failure::NotRegular;
        return contents;
    }
    contents.size = file.size();
    if (contents.size > maxBytes) {
        contents.failure = Contents::Failure::TooLarge;
        contents.why = QStringLiteral("ファイルが大きすぎます（%1 バイト、上限 %2 バイト）。").arg(contents.size).arg(maxBytes);
        return contents;
    }
    // One byte more than its size is asked for, so that a file that grew past the bound
    // since its size was looked at is still refused rather than cut short.
    contents.bytes = file.read(contents.size + 1);
    if (file.error() != QFileDevice::NoError) {
        contents.failure = Contents::Failure::Unreadable;
        contents.why = file.errorString();
        contents.bytes.clear();
    } else if (contents.bytes.size() > maxBytes) {
        // With a bound and a size of 100, 101 bytes are asked for; receiving all 101 shows growth
        // past the bound.
        contents.failure = Contents::Failure::TooLarge;
        contents.why = QStringLiteral("ファイルが大きすぎます（上限 %1 バイト）。").arg(maxBytes);
        contents.bytes.clear();
    }
    return contents;
}

Target checkTarget(const QString& path)
{
    struct stat info {};
    // Nothing that can be looked at: the write itself then tells what is wrong (a
    // missing folder, a folder without permission).
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return Target::Absent;
    if (!S_ISREG(info.st_mode))
        return Target::NotRegular;
    // One write bit is enough, whoever it belongs to: 0444 is ReadOnly, 0200 is Writable.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) ? Target::Writable : Target::ReadOnly;
}

int modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask drops the file type: 0100644 becomes 0644.
    return int(info.st_mode & 07777);
}

} // namespace RegularFile
