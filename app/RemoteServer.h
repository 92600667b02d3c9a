#pragma once
// The local channel that carries `ruvano --send` commands into the running program: a
// Unix stream socket that only this user may reach (mode 0600, in the user's runtime
// folder, and every peer's user id checked), watched by the event loop. One line of at
// most MaxLineBytes per connection, answered with one line "ok[ text]" or "error reason".
// Nothing listens on the network.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

class RemoteServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxLineBytes = 1024;
    static constexpr int ReadTimeoutMs = 3000;  // for a client that sends nothing
    static constexpr int MaxClients = 4;        // served at once; the others wait

    // reply(ok, text) answers the line; it may be called later, or after the client left.
    using Reply = std::function<void(bool ok, const QString& text)>;
    using Handler = std::function<void(const QString& line, const Reply& reply)>;

    explicit RemoteServer(Handler handler, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Listens on the socket path; a socket file left there by a killed run is replaced
    // (the caller holds the instance lock, so no live program owns it).
    bool listen(const QString& socketPath);
    QString errorString() const { return m_error; }
    int activeClients() const { return m_active; }

    static QByteArray replyLine(bool ok, const QString& text);

private:
    class Connection;

    bool fail(const char* step, int error, bool bound = false);
    void acceptWaiting();
    void serve(int fd);
    void answer(Connection& client, const QString& line);
    void release();
    void watchListening();

    Handler m_handler;
    int m_fd = -1;
    QByteArray m_path;
    QSocketNotifier* m_listening = nullptr;
    QString m_error;
    int m_active = 0;
};
