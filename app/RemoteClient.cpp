#include "app/RemoteClient.h"

#include "app/RemoteServer.h"
#include "app/SingleInstance.h"
#include "base/ProgramInfo.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTextStream>
#include <QThread>
#include <cstring>

namespace RemoteClient {

namespace {

constexpr int ConnectTimeoutMs = 1000;
constexpr int StartingWaitMs = 10000;
constexpr int RetryMs = 50;
const QString SendOption = QStringLiteral("--send");

// A held lock with no socket yet is a program still starting; give it a moment.
bool programIsStarting()
{
    QLockFile lock(SingleInstance::lockPath());
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return lock.error() == QLockFile::LockFailedError;
}

bool connectToProgram(QLocalSocket& socket, const QString& socketPath)
{
    const QDeadlineTimer deadline(StartingWaitMs);
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(ConnectTimeoutMs))
            return true;
        if (deadline.hasExpired() || !programIsStarting())
            return false;
        QThread::msleep(RetryMs);
    }
}

Result readReply(QLocalSocket& socket, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray reply;
    while (!reply.contains('\n')) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        reply += socket.read(RemoteServer::MaxLineBytes);
    }
    const qsizetype end = reply.indexOf('\n');
    if (end < 0)
        return {Status::NoAnswer, QStringLiteral("ルヴァノから応答がありません。")};
    const QString line = QString::fromUtf8(reply.left(end));
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString word = space < 0 ? line : line.left(space);
    const QString text = space < 0 ? QString() : line.mid(space + 1);
    if (word == QLatin1String("ok"))
        return {Status::Done, text};
    if (word == QLatin1String("error"))
        return {Status::Refused, text};
    return {Status::NoAnswer, QStringLiteral("ルヴァノの応答が読めません。")};
}

} // namespace

Result send(const QString& socketPath, const QString& command, int timeoutMs)
{
    QLocalSocket socket;
    if (socketPath.isEmpty() || !connectToProgram(socket, socketPath))
        return {Status::NoProgram, QStringLiteral("起動しているルヴァノがありません。")};
    socket.write(command.toUtf8() + '\n');
    socket.flush();
    return readReply(socket, timeoutMs);
}

int sendOption(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--send") == 0)
            return i;
    }
    return -1;
}

int sendFromCommandLine(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const qsizetype at = arguments.indexOf(SendOption);
    const QString command = arguments.mid(at + 1).join(QLatin1Char(' ')).simplified();
    const QString name = ProgramInfo::programName();
    if (command.isEmpty()) {
        err << name << ": --send の後にコマンドを指定してください（例: " << name << " --send next）。" << Qt::endl;
        return 1;
    }
    const Result result = send(SingleInstance::socketPath(), command);
    switch (result.status) {
    case Status::Done:
        if (!result.text.isEmpty())
            out << result.text << Qt::endl;
        return 0;
    case Status::NoProgram:
        err << name << ": " << result.text << Qt::endl;
        return 2;
    default:
        err << name << ": " << result.text << Qt::endl;
        return 1;
    }
}

} // namespace RemoteClient
