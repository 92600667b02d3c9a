/*
 * Makes owner-only folders and deletes folder trees, working on open descriptors where it can.
 * ensure() checks owner and mode on the folder it has opened. removeTree() opens the top folder
 * and passes the descriptor to removeEntries(), which empties it depth first, before the folder
 * itself is removed by name.
 */
#include "base/PrivateFolder.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolder {

namespace {

// Removes every entry of the open folder dirFd, going into real folders only; the
// descriptor is closed.
bool removeEntries(int dirFd)
{
    // On success the stream owns dirFd and closedir() closes it; on failure it is still open and
    // is closed here.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    bool removed = true;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        struct stat info {};
        if (::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            const int child = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // The recursion stands before "&& removed", so an earlier failure does not keep later
            // folders from being emptied.
            removed = child >= 0 && removeEntries(child) && removed;
            removed = ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 && removed;
        } else {
            removed = ::unlinkat(dirFd, name, 0) == 0 && removed;
        }
    }
    ::closedir(dir);
    return removed;
}

} // namespace

bool ensure(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // Looked at on the folder itself, opened without following a link, so that what is
    // checked is what is used.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool own = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    // Mode 0755 has the bits 055 for group and others and is narrowed; 0700 or 0500 has none and
    // stays.
    if (own && (info.st_mode & 077))
        own = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return own;
}

bool removeTree(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(name.constData()) == 0;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The result is not needed: rmdir fails while anything is left in the folder.
    removeEntries(fd);
    return ::rmdir(name.constData()) == 0;
}

} // namespace PrivateFolder
