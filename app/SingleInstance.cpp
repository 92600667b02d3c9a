#include "app/SingleInstance.h"

#include "app/RemoteClient.h"
#include "base/ProgramInfo.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <sys/stat.h>

namespace {

constexpr int ClaimWaitMs = 500;
constexpr int ClaimRetryMs = 10;

// The settings file as the file system knows it: its folder's device and inode with the
// file's name, so that every spelling of one path (a trailing slash, "//", a linked
// folder) names one program. A folder that cannot be looked at falls back to the
// cleaned absolute path.
QByteArray identityOf(const QString& settingsFile)
{
    const QFileInfo file(settingsFile);
    struct stat folder {};
    if (::stat(QFile::encodeName(file.absolutePath()).constData(), &folder) != 0)
        return QDir::cleanPath(file.absoluteFilePath()).toUtf8();
    return QByteArray::number(quint64(folder.st_dev)) + ':' + QByteArray::number(quint64(folder.st_ino)) + '/'
           + QFile::encodeName(file.fileName());
}

QString channelStem(const QString& settingsFile = ProgramInfo::settingsFilePath())
{
    const QString dir = ProgramInfo::runtimeDir();
    if (dir.isEmpty())
        return {};
    const QByteArray id = QCryptographicHash::hash(identityOf(settingsFile),
                                                   QCryptographicHash::Sha256).toHex().left(16);
    return dir + QStringLiteral("/ruvano-") + QString::fromLatin1(id);
}

} // namespace

SingleInstance::SingleInstance() : m_lock(lockPath())
{
}

QString SingleInstance::socketPath()
{
    return socketPathFor(ProgramInfo::settingsFilePath());
}

QString SingleInstance::socketPathFor(const QString& settingsFile)
{
    const QString stem = channelStem(settingsFile);
    return stem.isEmpty() ? QString() : stem + QStringLiteral(".socket");
}

QString SingleInstance::lockPath()
{
    const QString stem = channelStem();
    return stem.isEmpty() ? QString() : stem + QStringLiteral(".lock");
}

bool SingleInstance::claim()
{
    // Without a private runtime folder there is no safe place for the lock: the
    // program runs, alone or not; so it does when the lock file cannot be made.
    if (m_lock.path().isEmpty())
        return true;
    // A program that is ending still holds the lock for a moment: it is waited for.
    const QDeadlineTimer deadline(ClaimWaitMs);
    for (;;) {
        if (m_lock.tryLock() != FileLock::Result::Held)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(ClaimRetryMs);
    }
}

int SingleInstance::handOver(const CommandLine& options) const
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString name = ProgramInfo::programName();
    // The view options of this start go to the running program, as --send would take them.
    QStringList commands;
    if (options.zoom)
        commands << QStringLiteral("zoom %1").arg(*options.zoom);
    if (options.fullScreen)
        commands << QStringLiteral("fullscreen on");
    commands << QStringLiteral("raise");
    for (const QString& command : commands) {
        const RemoteClient::Result result = RemoteClient::send(socketPath(), command);
        if (result.status != RemoteClient::Status::Done) {
            err << name << ": " << result.text << Qt::endl;
            return 1;
        }
        if (command != QLatin1String("raise"))
            out << name << ": " << QStringLiteral("起動中のルヴァノに渡しました: ") << command << Qt::endl;
    }
    return 0;
}
