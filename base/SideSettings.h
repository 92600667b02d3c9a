#pragma once
// Side settings files (INI files beside the settings file). QSettings reads and writes
// them, but never on the file itself: the file is read through the reader guard into a
// private copy, and the copy's bytes are written back through the one writer. So a FIFO
// or a device in the file's place is never opened or replaced, a read-only file is kept,
// and no lock file beside it (which another program or a planted folder could hold for
// good) is ever waited on. Every number read from one is a finite value inside its
// range, so that a hand-edited "nan" or "inf" never reaches the program.
#include "base/FileWrite.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class QSettings;

namespace SideSettings {

// Larger side files are not read (they hold a handful of lines).
inline constexpr qint64 MaxFileBytes = 64 * 1024;

// A side file's values: those read from path when it is a regular file no larger than
// MaxFileBytes, none otherwise.
class File {
public:
    explicit File(QString path);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    QSettings& values() { return *m_values; }
    const QSettings& values() const { return *m_values; }

    // Replaces the file with the values as they are now.
    std::optional<FileWrite::Error> save();

private:
    QString m_path;
    QTemporaryDir m_copyFolder;
    std::unique_ptr<QSettings> m_values;
};

// The number stored under key, clamped to [low, high]; fallback when it is missing,
// not a number, or not finite.
double number(const QSettings& file, const QString& key, double fallback, double low, double high);

} // namespace SideSettings
