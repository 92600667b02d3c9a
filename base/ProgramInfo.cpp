#include "base/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramInfo {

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
    return programDir();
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
    const QString beside = QDir(programDir()).filePath("data");
    if (QFileInfo(beside).isDir())
        return beside;
    return QStringLiteral(RUVANO_SOURCE_DATA_DIR);
}

} // namespace ProgramInfo
