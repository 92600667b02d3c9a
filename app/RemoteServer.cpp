#include "app/RemoteServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace {

bool isSameUser(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == geteuid();
}

} // namespace

// One client from its acceptance to the closing of its socket: its line is read
// (bounded, within the timeout) and handed to the server, and the one reply line is
// written before the socket is closed; or it becomes a feed. The server counts it as
// served until its reply is written or it becomes a feed.
class RemoteServer::Connection : public QObject {
public:
    Connection(QLocalSocket* socket, RemoteServer& server);

    void reply(bool ok, const QString& text);
    void startFeed();
    void write(const QByteArray& line);
    void close(const QByteArray& lastLine);

private:
    enum class Stage {
        Reading,   // collecting the line
        Answering, // the line is with the handler; further bytes are dropped
        Replying,  // the reply is being written
        Feeding,   // event lines are written as they come
        Closed,
    };

    void readAvailable();
    void takeLine();
    void handOver(const QString& line);
    void finish();

    QLocalSocket* m_socket;
    RemoteServer& m_server;
    QTimer m_timeout;
    QByteArray m_received;
    Stage m_stage = Stage::Reading;
    // The handler runs with this connection and its socket on the stack (a message box
    // can run an event loop in it): it is deleted only once the handler has returned.
    bool m_answering = false;
    bool m_finished = false;
};

RemoteServer::Connection::Connection(QLocalSocket* socket, RemoteServer& server)
    : QObject(&server), m_socket(socket), m_server(server)
{
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &Connection::readAvailable);
    connect(m_socket, &QLocalSocket::disconnected, this, &Connection::finish);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this,
            [this] { reply(false, QStringLiteral("コマンドが届きませんでした。")); });
    m_timeout.start(RemoteServer::ReadTimeoutMs);
    // What came while it waited to be served was read before anyone listened.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &Connection::readAvailable, Qt::QueuedConnection);
}

void RemoteServer::Connection::reply(bool ok, const QString& text)
{
    if (m_stage != Stage::Reading && m_stage != Stage::Answering)
        return;
    m_stage = Stage::Replying;
    m_timeout.stop();
    m_socket->write(RemoteServer::replyLine(ok, text));
    // Closes once the reply is written; at once when the client has already left.
    m_socket->disconnectFromServer();
}

void RemoteServer::Connection::startFeed()
{
    m_stage = Stage::Feeding;
    m_socket->write(RemoteServer::replyLine(true, {}));
}

// A feed whose client reads nothing is closed before its backlog grows without end.
void RemoteServer::Connection::write(const QByteArray& line)
{
    if (m_stage != Stage::Feeding)
        return;
    if (m_socket->bytesToWrite() > RemoteServer::MaxFeedBacklogBytes) {
        m_socket->abort();
        return;
    }
    m_socket->write(line);
}

void RemoteServer::Connection::close(const QByteArray& lastLine)
{
    write(lastLine);
    if (m_stage != Stage::Feeding)
        return;
    m_stage = Stage::Closed;
    m_socket->flush();
    m_socket->disconnectFromServer();
}

void RemoteServer::Connection::readAvailable()
{
    if (m_stage != Stage::Reading) {
        m_socket->readAll();
        return;
    }
    m_received += m_socket->read(RemoteServer::MaxLineBytes + 1 - m_received.size());
    takeLine();
}

void RemoteServer::Connection::takeLine()
{
    const qsizetype end = m_received.indexOf('\n');
    if (end < 0) {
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
    if (!m_server.m_feedWord.isEmpty() && text == m_server.m_feedWord) {
        m_server.openFeed(*this);
        return;
    }
    handOver(text);
}

void RemoteServer::Connection::handOver(const QString& line)
{
    m_answering = true;
    m_server.answer(*this, line);
    m_answering = false;
    if (m_finished)
        deleteLater();
}

void RemoteServer::Connection::finish()
{
    if (std::exchange(m_finished, true))
        return;
    const bool wasFeed = m_stage == Stage::Feeding || m_stage == Stage::Closed;
    m_stage = Stage::Closed;
    m_timeout.stop();
    if (!m_answering)
        deleteLater();
    if (wasFeed)
        m_server.feedLeft(this);
    else
        m_server.release();
}

RemoteServer::RemoteServer(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_server(new QLocalServer(this))
{
    // Owner-only from its first moment: the socket is made in a private folder, given
    // its mode, then moved into place.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Connections beyond the few served wait in the system's queue until one is done.
    m_server->setListenBacklogSize(SOMAXCONN);
    connect(m_server, &QLocalServer::newConnection, this, &RemoteServer::takeWaiting);
}

// The server's socket file goes with it; the clients still served are closed by their
// deletion as children.
RemoteServer::~RemoteServer() = default;

bool RemoteServer::listen(const QString& socketPath)
{
    // A socket file left by a killed run; the instance lock says no live program owns it.
    QLocalServer::removeServer(socketPath);
    if (m_server->listen(socketPath))
        return true;
    m_error = QStringLiteral("%1: %2").arg(socketPath, m_server->errorString());
    return false;
}

QByteArray RemoteServer::replyLine(bool ok, const QString& text)
{
    QByteArray line = ok ? QByteArrayLiteral("ok") : QByteArrayLiteral("error");
    if (!text.isEmpty())
        line += ' ' + text.toUtf8().replace('\n', ' ');
    return line + '\n';
}

void RemoteServer::feed(const QByteArray& line)
{
    // A write may close a feed, which leaves the list.
    for (Connection* client : std::vector(m_feeds))
        client->write(line);
}

void RemoteServer::endFeeds(const QByteArray& lastLine)
{
    for (Connection* client : std::vector(m_feeds))
        client->close(lastLine);
}

// While MaxClients are served, the others wait: in the server's pending list, then in
// the system's queue.
void RemoteServer::takeWaiting()
{
    while (m_active < MaxClients && m_server->hasPendingConnections())
        serve(m_server->nextPendingConnection());
}

// Another user's program is closed without a reply; so is a client that has already
// left.
void RemoteServer::serve(QLocalSocket* socket)
{
    if (!isSameUser(*socket) || socket->state() != QLocalSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_active;
    new Connection(socket, *this);
}

void RemoteServer::answer(Connection& client, const QString& line)
{
    const QPointer<Connection> guard(&client);
    m_handler(line, [guard](bool ok, const QString& text) {
        if (guard)
            guard->reply(ok, text);
    });
}

// A feed no longer counts as served, so that watching never holds a command back.
void RemoteServer::openFeed(Connection& client)
{
    m_feeds.push_back(&client);
    client.startFeed();
    release();
}

void RemoteServer::release()
{
    --m_active;
    takeWaiting();
}

void RemoteServer::feedLeft(Connection* client)
{
    std::erase(m_feeds, client);
}
