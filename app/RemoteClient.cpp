#include "app/RemoteClient.h"

#include "app/RemoteServer.h"
#include "app/SingleInstance.h"
#include "base/FileLock.h"
#include "base/ProgramInfo.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace RemoteClient {

namespace {

constexpr int StartingWaitMs = 10000;
constexpr int RetryMs = 50;
const QString SendOption = QStringLiteral("--send");

// The client speaks to the local server over a plain Unix stream socket, so that
// `--send` loads no more of Qt than its core.
class Connection {
public:
    ~Connection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool open(const QString& socketPath)
    {
        const QByteArray path = QFile::encodeName(socketPath);
        sockaddr_un address{};
        if (path.size() >= qsizetype(sizeof address.sun_path))
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return true;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return false;
    }
    bool write(const QByteArray& bytes)
    {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }
    // Everything up to the first line end, or what came before the end or the timeout.
    QByteArray readLine(int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray reply;
        char buffer[512];
        while (!reply.contains('\n') && reply.size() <= RemoteServer::MaxLineBytes) {
            pollfd wait{m_fd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, int(deadline.remainingTime()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                break;
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            reply.append(buffer, n);
        }
        return reply;
    }

private:
    int m_fd = -1;
};

// A held lock with no socket yet is a program still starting; give it a moment.
bool programIsStarting()
{
    FileLock lock(SingleInstance::lockPath());
    return lock.tryLock() == FileLock::Result::Held;
}

bool connectToProgram(Connection& connection, const QString& socketPath)
{
    const QDeadlineTimer deadline(StartingWaitMs);
    for (;;) {
        if (connection.open(socketPath))
            return true;
        if (deadline.hasExpired() || !programIsStarting())
            return false;
        QThread::msleep(RetryMs);
    }
}

Result parseReply(const QByteArray& reply)
{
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
    Connection connection;
    if (socketPath.isEmpty() || !connectToProgram(connection, socketPath))
        return {Status::NoProgram, QStringLiteral("起動しているルヴァノがありません。")};
    if (!connection.write(command.toUtf8() + '\n'))
        return {Status::NoAnswer, QStringLiteral("ルヴァノから応答がありません。")};
    return parseReply(connection.readLine(timeoutMs));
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
