#pragma once
// A lock on a file that this process holds for as long as the object lives. The lock
// is the kernel's (flock): it goes with its process however that ends, so a lock is
// never left stale, and taking one writes nothing to the disk. The file is removed
// when the lock is let go.
#include <QString>

class FileLock {
public:
    explicit FileLock(QString path) : m_path(std::move(path)) {}
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Result {
        Taken,   // held by this object now
        Held,    // another process (or object) holds it
        Failed,  // the file cannot be made or opened
    };
    // Tries once, without waiting; a lock already held by this object is Taken.
    Result tryLock();
    bool isLocked() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
