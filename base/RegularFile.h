#pragma once
// Files that the program reads or replaces are used only when they are regular files.
// A FIFO, a device node, a socket or a folder where a file is expected is treated like
// a missing or unreadable file, and opening never blocks on one of them.
#include <QFile>
#include <QString>

namespace RegularFile {

// True when path names a regular file (symbolic links followed).
bool isRegular(const QString& path);

// Opens file (its file name set) for reading only when it is a regular file. The path is
// opened without blocking and checked again on the open descriptor, so a FIFO swapped in
// after the check cannot hang the caller. The file is opened on that descriptor, which
// clears its file name: callers keep the path for their messages. On false the file
// stays closed and why (when given) tells the reason in words for the user.
bool openForReading(QFile& file, QIODevice::OpenMode extra = {}, QString* why = nullptr);

// The same for code that reads through a C library: a blocking read-only descriptor
// (closed on exec) that the caller closes, or -1.
int openDescriptor(const QString& path, QString* why = nullptr);

// A whole regular file read at once, refused when it is larger than maxBytes (checked
// on the open descriptor before anything is read, so a huge file costs no memory).
struct Contents {
    enum class Failure {
        None,
        Missing,    // nothing at the path (or its folder is missing)
        NotRegular, // a folder, FIFO, socket or device node: never opened
        Unreadable, // opening or reading failed; why says how
        TooLarge,   // larger than the bound; size holds its size
    } failure = Failure::None;
    QByteArray bytes;
    qint64 size = 0; // the file's size in bytes, when it could be opened
    QString why;     // a sentence for people on failure

    bool ok() const { return failure == Failure::None; }
};
Contents readAll(const QString& path, qint64 maxBytes);

// What replacing path with a new file would do to what is there now.
enum class Target {
    Absent,     // nothing there (or nothing that can be looked at): the write decides
    Writable,   // a regular file whose mode lets it be written
    NotRegular, // a device node, FIFO, socket or folder: it must be left alone
    ReadOnly,   // a regular file whose mode has no write permission: it is left alone
};
Target checkTarget(const QString& path);

// The permission bits of an existing file (-1 when there is none), so that a file
// written in its place keeps them.
int modeOf(const QString& path);

} // namespace RegularFile
