#pragma once
// Reading and writing the settings file on disk, without any window: the record is read
// whole or not at all, and the file on disk is replaced only by a completely written one.
#include "settings/SettingsFile.h"

#include <QString>

namespace SettingsFileIo {

// Reads the file at path. Throws CodedError when it cannot be opened as a regular
// file or ends before its last item.
SettingsFile load(const QString& path);

// Writes the record to path. A device node, FIFO or folder in the file's place (also
// behind a symbolic link) and a file whose mode forbids writing are left as they are,
// and a write the file system cuts short fails; each throws CodedError. The new file
// keeps the old one's permission bits.
void save(const SettingsFile& settings, const QString& path);

} // namespace SettingsFileIo
