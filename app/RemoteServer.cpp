#include "app/RemoteServer.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// After the system ran out of descriptors or memory for a new connection.
constexpr int AcceptRetryMs = 100;

bool isSameUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

// One client from its acceptance to the closing of its socket: its line is read
// (bounded, within the timeout) and handed to the server, and the one reply line is
// written before the socket is closed. The server counts it as served until then.
class RemoteServer::Connection : public QObject {
public:
    Connection(int fd, RemoteServer& server);
    ~Connection() override;

    void reply(bool ok, const QString& text);

private:
    enum class Stage {
        Reading,   // collecting the line
        Answering, // the line is with the handler; further bytes are dropped
        Replying,  // the reply is being written
        Closed,
    };

    void readAvailable();
    void takeLine();
    void writePending();
    void clientLeft();
    void finish();

    int m_fd;
    RemoteServer& m_server;
    QSocketNotifier m_reading;
    QSocketNotifier m_writing;
    QTimer m_timeout;
    QByteArray m_received;
    QByteArray m_pending;
    Stage m_stage = Stage::Reading;
};

RemoteServer::Connection::Connection(int fd, RemoteServer& server)
    : QObject(&server), m_fd(fd), m_server(server), m_reading(fd, QSocketNotifier::Read),
      m_writing(fd, QSocketNotifier::Write)
{
    m_writing.setEnabled(false);
    connect(&m_reading, &QSocketNotifier::activated, this, &Connection::readAvailable);
    connect(&m_writing, &QSocketNotifier::activated, this, &Connection::writePending);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this,
            [this] { reply(false, QStringLiteral("コマンドが届きませんでした。")); });
    m_timeout.start(RemoteServer::ReadTimeoutMs);
}

// Closes without telling the server, which is the one deleting it when still open.
RemoteServer::Connection::~Connection()
{
    if (m_stage == Stage::Closed)
        return;
    m_reading.setEnabled(false);
    m_writing.setEnabled(false);
    ::close(m_fd);
}

void RemoteServer::Connection::reply(bool ok, const QString& text)
{
    if (m_stage == Stage::Replying || m_stage == Stage::Closed)
        return;
    m_stage = Stage::Replying;
    m_timeout.stop();
    m_pending = RemoteServer::replyLine(ok, text);
    writePending();
}

// One read per notification, so that a client that keeps sending cannot hold the
// event loop.
void RemoteServer::Connection::readAvailable()
{
    char buffer[4096];
    ssize_t n;
    do
        n = ::recv(m_fd, buffer, sizeof buffer, 0);
    while (n < 0 && errno == EINTR);
    if (n < 0 && wouldBlock(errno))
        return;
    if (n <= 0) {
        clientLeft();
        return;
    }
    if (m_stage == Stage::Reading) {
        m_received.append(buffer, n);
        takeLine();
    }
}

void RemoteServer::Connection::takeLine()
{
    const qsizetype end = m_received.indexOf('\n');
    if (end < 0 || end > RemoteServer::MaxLineBytes) {
        if (m_received.size() > RemoteServer::MaxLineBytes)
            reply(false, QStringLiteral("コマンドが長すぎます。"));
        return;
    }
    m_stage = Stage::Answering;
    m_timeout.stop();
    const QString text = QString::fromUtf8(m_received.left(end));
    m_received.clear();
    if (text.contains(QChar::ReplacementCharacter) || text.contains(QChar(0))) {
        reply(false, QStringLiteral("コマンドの文字が読めません。"));
        return;
    }
    m_server.answer(*this, text);
}

void RemoteServer::Connection::writePending()
{
    while (!m_pending.isEmpty()) {
        const ssize_t n = ::send(m_fd, m_pending.constData(), size_t(m_pending.size()), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && wouldBlock(errno)) {
            m_writing.setEnabled(true);
            return;
        }
        if (n < 0)
            break; // the client is gone: nothing more to write to it
        m_pending.remove(0, n);
    }
    finish();
}

// The client closed its end: a reply being written is still finished (a client that
// only shut down its sending side reads it); otherwise nobody is left to answer.
void RemoteServer::Connection::clientLeft()
{
    if (m_stage == Stage::Replying)
        m_reading.setEnabled(false);
    else
        finish();
}

void RemoteServer::Connection::finish()
{
    m_stage = Stage::Closed;
    m_reading.setEnabled(false);
    m_writing.setEnabled(false);
    m_timeout.stop();
    ::close(m_fd);
    deleteLater();
    m_server.release();
}

RemoteServer::RemoteServer(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler))
{
}

// The clients still served are closed by their deletion as children.
RemoteServer::~RemoteServer()
{
    if (m_fd < 0)
        return;
    delete m_listening;
    ::close(m_fd);
    ::unlink(m_path.constData());
}

bool RemoteServer::listen(const QString& socketPath)
{
    m_path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    if (m_path.isEmpty() || m_path.size() >= qsizetype(sizeof address.sun_path))
        return fail("bind", m_path.isEmpty() ? ENOENT : ENAMETOOLONG);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_path.constData(), size_t(m_path.size()));
    // A socket file left by a killed run; the instance lock says no live program owns it.
    ::unlink(m_path.constData());
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return fail("socket", errno);
    // Linux gives the file that bind makes the socket's own mode (less the umask), so the
    // file is owner-only from its first moment and its path is never looked up again. A
    // chmod after bind would follow the path once more; changing the umask instead would
    // change it for every thread of the program.
    if (::fchmod(m_fd, S_IRUSR | S_IWUSR) != 0)
        return fail("fchmod", errno);
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail("bind", errno);
    // Connections beyond the few served wait in the system's queue until one is done.
    if (::listen(m_fd, SOMAXCONN) != 0)
        return fail("listen", errno, true);
    m_listening = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &RemoteServer::acceptWaiting);
    return true;
}

// A socket file is removed only when this server made it.
bool RemoteServer::fail(const char* step, int error, bool bound)
{
    m_error = QStringLiteral("%1: %2: %3")
                  .arg(QFile::decodeName(m_path), QLatin1String(step), QString::fromLocal8Bit(std::strerror(error)));
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (bound)
        ::unlink(m_path.constData());
    return false;
}

QByteArray RemoteServer::replyLine(bool ok, const QString& text)
{
    QByteArray line = ok ? QByteArrayLiteral("ok") : QByteArrayLiteral("error");
    if (!text.isEmpty())
        line += ' ' + text.toUtf8().replace('\n', ' ');
    return line + '\n';
}

void RemoteServer::acceptWaiting()
{
    while (m_active < MaxClients) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            serve(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (!wouldBlock(errno)) {
            // The socket stays ready while the system cannot give a descriptor: try again
            // in a moment rather than spin on it.
            m_listening->setEnabled(false);
            QTimer::singleShot(AcceptRetryMs, this, &RemoteServer::watchListening);
            return;
        }
        break;
    }
    watchListening();
}

// Another user's program is closed without a reply.
void RemoteServer::serve(int fd)
{
    if (!isSameUser(fd)) {
        ::close(fd);
        return;
    }
    ++m_active;
    new Connection(fd, *this);
}

void RemoteServer::answer(Connection& client, const QString& line)
{
    const QPointer<Connection> guard(&client);
    m_handler(line, [guard](bool ok, const QString& text) {
        if (guard)
            guard->reply(ok, text);
    });
}

void RemoteServer::release()
{
    --m_active;
    watchListening();
}

// While MaxClients are served, the others wait in the system's queue.
void RemoteServer::watchListening()
{
    m_listening->setEnabled(m_active < MaxClients);
}
