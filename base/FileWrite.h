#pragma once
// Writing a whole file so that the old one is replaced only when the new one is
// complete: the bytes go to a new file beside it, which then takes its place. A crash,
// a full disk or a refused write leaves the old file as it was.
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace FileWrite {

// The reason on failure. A folder, FIFO or device at path is refused, never written.
std::optional<QString> replace(const QString& path, QByteArrayView bytes);

} // namespace FileWrite
