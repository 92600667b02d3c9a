#include "base/FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FileLock::~FileLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that a process waiting on this file finds it gone
    // (tryLock) instead of holding a lock on a file nobody else can see.
    QFile::remove(m_path);
    ::close(m_fd);
}

FileLock::Result FileLock::tryLock()
{
    if (m_fd >= 0)
        return Result::Taken;
    const QByteArray name = QFile::encodeName(m_path);
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return Result::Failed;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? Result::Held : Result::Failed;
        }
        // The holder before removed the file on its way out: lock the one at the path now.
        struct stat locked{}, named{};
        if (::fstat(fd, &locked) == 0 && ::stat(name.constData(), &named) == 0 && locked.st_dev == named.st_dev
            && locked.st_ino == named.st_ino) {
            m_fd = fd;
            return Result::Taken;
        }
        ::close(fd);
    }
}
