#include "base/ProgramInfo.h"

#include "base/PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace ProgramInfo {

namespace {

// The video renderer beside a simulator is named after it and answers for it:
// "ruvano-render" reads the settings of "ruvano".
const QLatin1String RendererSuffix("-render");

// base + "/ruvano", made if missing; the program's own name does not enter it, so a
// renamed copy still finds the user's folder (its files carry the program's name).
QString userFolder(QStandardPaths::StandardLocation location)
{
    const QString dir = QStandardPaths::writableLocation(location) + QStringLiteral("/ruvano");
    QDir().mkpath(dir);
    return dir;
}

// Qt's runtime folder: $XDG_RUNTIME_DIR, else <temp>/runtime-<user>. The second is
// named here rather than by Qt, which warns on standard error at every start and every
// --send of a session without the variable (a console login, a container).
QString platformRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const passwd* user = ::getpwuid(::geteuid());
    return user ? QDir::tempPath() + QStringLiteral("/runtime-") + QFile::decodeName(user->pw_name) : QString();
}

QString installedDataDir(const QDir& program)
{
    return QDir::cleanPath(program.filePath(QStringLiteral("../share/ruvano")));
}

// Installed: the program in <prefix>/bin with <prefix>/share/ruvano beside, and no
// data/ folder of its own (a build tree or a portable copy has one).
bool installed(const QDir& program)
{
    return program.dirName() == QLatin1String("bin") && !QFileInfo(program.filePath(QStringLiteral("data"))).isDir()
        && QFileInfo(installedDataDir(program)).isDir();
}

} // namespace

QString programName()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.endsWith(RendererSuffix) ? name.chopped(RendererSuffix.size()) : name;
}

QString renderProgramPath()
{
    return QDir(programDir()).filePath(programName() + RendererSuffix);
}

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

QString settingsDir()
{
    // An installed program never writes into <prefix>/bin, even where it could (root).
    const QString beside = programDir();
    if (!installed(QDir(beside)) && QFileInfo(beside).isWritable())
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
    const QString shared = installedDataDir(program);
    if (QFileInfo(shared).isDir())
        return shared;
    return QStringLiteral(RUVANO_SOURCE_DATA_DIR);
}

QString cacheDir()
{
    // Owner-only, and refused (empty) when another user owns it or a link is in its place.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString dir = base + QStringLiteral("/ruvano");
    QDir().mkpath(base);
    return PrivateFolder::ensure(dir) ? dir : QString();
}

QString runtimeDir()
{
    const QString platform = platformRuntimeDir();
    if (!platform.isEmpty() && PrivateFolder::ensure(platform))
        return platform;
    const QString cache = cacheDir();
    const QString own = cache + QStringLiteral("/run");
    return !cache.isEmpty() && PrivateFolder::ensure(own) ? own : QString();
}

void provideRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    if (const QString dir = runtimeDir(); !dir.isEmpty())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
}

} // namespace ProgramInfo
