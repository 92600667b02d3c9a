#pragma once
// Files the tests write as they are, byte for byte.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <fstream>
#include <string>

namespace FixtureFiles {

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

// A file of size bytes that takes no room on the disk (a hole), for size bounds.
inline void writeHole(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(size))
        qFatal("cannot write fixture %s", qPrintable(path));
}

// The bytes this process has read from files so far (the kernel's count), to show that
// a refused file was not read.
inline qint64 bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    qint64 value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    qFatal("no /proc/self/io");
}

} // namespace FixtureFiles
