#pragma once
// Files the tests write as they are, byte for byte.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace FixtureFiles {

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

} // namespace FixtureFiles
