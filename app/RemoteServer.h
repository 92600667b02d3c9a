#pragma once
// The local channel that carries `ruvano --send` commands into the running program: a
// local server whose socket only this user may reach (owner-only, in the user's runtime
// folder, and every peer's user id checked). One line of at most MaxLineBytes per
// connection, answered with one line "ok[ text]" or "error reason". A connection whose
// line is the feed word stays open instead and gets one line per event until it leaves
// or the program ends. Nothing listens on the network.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QLocalServer;
class QLocalSocket;

class RemoteServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxLineBytes = 1024;
    static constexpr int ReadTimeoutMs = 3000;  // for a client that sends nothing
    static constexpr int MaxClients = 4;        // served at once; the others wait
    // A feed that falls this far behind is closed rather than kept in memory.
    static constexpr qint64 MaxFeedBacklogBytes = 1 << 20;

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

    // A line equal to word turns its connection into a feed, answered "ok".
    void setFeedWord(const QString& word) { m_feedWord = word; }
    int feedCount() const { return int(m_feeds.size()); }
    // Writes one line to every feed.
    void feed(const QByteArray& line);
    // Writes a last line to every feed and closes them.
    void endFeeds(const QByteArray& lastLine);

    static QByteArray replyLine(bool ok, const QString& text);

private:
    class Connection;

    void takeWaiting();
    void serve(QLocalSocket* socket);
    void answer(Connection& client, const QString& line);
    void openFeed(Connection& client);
    void release();
    void feedLeft(Connection* client);

    Handler m_handler;
    QLocalServer* m_server = nullptr;
    QString m_error;
    QString m_feedWord;
    std::vector<Connection*> m_feeds;
    int m_active = 0;
};
