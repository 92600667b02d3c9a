#pragma once
// Writing a whole file so that the old one is replaced only when the new one is
// complete: the bytes go to a new file beside it, which then takes its place. A crash,
// a full disk or a refused write leaves the old file as it was. Every file the programs
// write goes through here.
//
// Only a regular file (or nothing) at the path is replaced: a folder, FIFO, socket or
// device node, also behind a symbolic link, is refused and left alone. A symbolic link to
// a regular file stays a link; the file it names is replaced. The new file keeps the old
// one's permission bits and, where the process may, its owner and group.
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace FileWrite {

// What went wrong, for callers that map it to their own message or code.
enum class Failure {
    NotRegular, // a folder, FIFO, socket or device node is at the path
    ReadOnly,   // a regular file whose mode allows no writing (refused whoever runs)
    Create,     // the new file beside the target cannot be made (folder missing, no permission)
    Write,      // writing the bytes failed (I/O error)
    DiskFull,   // no space left on the file system, or over the quota
    TooLarge,   // over the file-size limit of the process
    Replace,    // the new file is complete but cannot take the old one's place
};

struct Error {
    Failure failure;
    QString path;
    QString reason; // the system's own description of the cause, or ours where there is none
    int systemError = 0; // errno where the system gave one

    // One sentence for people: "<path> を書き込めません: <reason>" or the refusal.
    QString text() const;
};

// Whether a regular file whose mode forbids writing may be replaced all the same.
enum class ReadOnlyTargets { Refuse, Replace };

std::optional<Error> save(const QString& path, QByteArrayView bytes,
                          ReadOnlyTargets readOnly = ReadOnlyTargets::Refuse);

// The refusal save() would give path before writing anything (NotRegular, ReadOnly), so
// that a caller writing several files checks them all first and writes none when one
// of them cannot be replaced; nothing when path may be written.
std::optional<Error> refusal(const QString& path, ReadOnlyTargets readOnly = ReadOnlyTargets::Refuse);

// save() for callers that only need the sentence.
std::optional<QString> replace(const QString& path, QByteArrayView bytes);

} // namespace FileWrite
