#include "base/FileWrite.h"

#include <QFileInfo>
#include <QSaveFile>

namespace FileWrite {

std::optional<QString> replace(const QString& path, QByteArrayView bytes)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 は通常のファイルではありません。").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit())
        return QStringLiteral("%1 を書き込めません: %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace FileWrite
