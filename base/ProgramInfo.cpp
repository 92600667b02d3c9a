#include "base/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramInfo {

namespace {

// base + "/ruvano", made if missing; the program's own name does not enter it, so a
// renamed copy still finds the user's folder (its files carry the program's name).
QString userFolder(QStandardPaths::StandardLocation location)
{
    const QString dir = QStandardPaths::writableLocation(location) + QStringLiteral("/ruvano");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

QString settingsDir()
{
    const QString beside = programDir();
    if (QFileInfo(beside).isWritable())
        return beside;
    return userFolder(QStandardPaths::GenericConfigLocation);
}

QString sideFilePath(const QString& suffix)
{
    QString dir = settingsDir();
    if (!dir.endsWith('/'))
        dir += '/';
    return dir + programName() + suffix;
}

QString simulatorSideFilePath(const QString& suffix)
{
    QString dir = settingsDir();
    if (!dir.endsWith('/'))
        dir += '/';
    return dir + QStringLiteral("ruvano") + suffix;
}

QString settingsFilePath()
{
    return sideFilePath(QStringLiteral(".in4"));
}

QString dataDir()
{
    const QDir program(programDir());
    const QString beside = program.filePath(QStringLiteral("data"));
    if (QFileInfo(beside).isDir())
        return beside;
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral("../share/ruvano")));
    if (QFileInfo(installed).isDir())
        return installed;
    return QStringLiteral(RUVANO_SOURCE_DATA_DIR);
}

QString cacheDir()
{
    return userFolder(QStandardPaths::GenericCacheLocation);
}

QString runtimeDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace ProgramInfo
