#include "app/RemoteServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <sys/socket.h>
#include <unistd.h>

namespace {
// A socket that is being answered (its line taken) no longer reads.
const char* const AnsweringProperty = "ruvanoAnswering";
} // namespace

RemoteServer::RemoteServer(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Connections beyond the few served wait in the system's queue until one is done.
    m_server->setMaxPendingConnections(MaxClients);
    connect(m_server, &QLocalServer::newConnection, this, &RemoteServer::acceptWaiting);
}

RemoteServer::~RemoteServer() = default;

bool RemoteServer::listen(const QString& socketPath)
{
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

QString RemoteServer::errorString() const
{
    return m_server->errorString();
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
    while (m_active < MaxClients && m_server->hasPendingConnections())
        serve(m_server->nextPendingConnection());
}

void RemoteServer::serve(QLocalSocket* client)
{
    ++m_active;
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QObject::destroyed, this, [this] {
        --m_active;
        // Later, so that a server being torn down does not accept again.
        QTimer::singleShot(0, this, &RemoteServer::acceptWaiting);
    });
    if (!isSameUser(client)) {
        client->abort();
        client->deleteLater();
        return;
    }
    auto* timeout = new QTimer(client);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, client, [this, client] {
        finish(client, false, QStringLiteral("コマンドが届きませんでした。"));
    });
    timeout->start(ReadTimeoutMs);
    connect(client, &QLocalSocket::readyRead, this, [this, client] { readLine(client); });
    readLine(client);
}

void RemoteServer::readLine(QLocalSocket* client)
{
    if (client->property(AnsweringProperty).toBool())
        return;
    const qint64 available = client->bytesAvailable();
    const QByteArray seen = client->peek(std::min<qint64>(available, MaxLineBytes + 1));
    const qsizetype end = seen.indexOf('\n');
    if (end < 0) {
        if (seen.size() > MaxLineBytes)
            finish(client, false, QStringLiteral("コマンドが長すぎます。"));
        return;
    }
    const QByteArray line = client->read(end + 1).chopped(1);
    client->setProperty(AnsweringProperty, true);
    for (QTimer* timer : client->findChildren<QTimer*>())
        timer->stop();
    QString text = QString::fromUtf8(line);
    if (text.contains(QChar::ReplacementCharacter) || text.contains(QChar(0))) {
        finish(client, false, QStringLiteral("コマンドの文字が読めません。"));
        return;
    }
    const QPointer<QLocalSocket> guard(client);
    m_handler(text, [this, guard](bool ok, const QString& reply) {
        if (guard)
            finish(guard, ok, reply);
    });
}

void RemoteServer::finish(QLocalSocket* client, bool ok, const QString& text)
{
    client->setProperty(AnsweringProperty, true);
    client->write(replyLine(ok, text));
    client->disconnectFromServer();
    if (client->state() == QLocalSocket::UnconnectedState)
        client->deleteLater();
}

bool RemoteServer::isSameUser(const QLocalSocket* client)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    const int fd = int(client->socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == geteuid();
}
