// The local channel of `ruvano --send` and the one-instance lock: a private socket,
// one bounded line per connection, refusals that leave the program serving, and a
// flood of commands into the real console.
#include "OtherUser.h"
#include "TestRegistry.h"

#include "app/RemoteChannel.h"
#include "app/RemoteClient.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "base/Clock.h"
#include "base/widgets/MessageBox.h"
#include "base/ProgramInfo.h"
#include "route/ConsoleButton.h"
#include "panel/BoardModel.h"
#include "panel/DegitCell.h"
#include "panel/Form1.h"
#include "route/RouteState.h"
#include "route/frmCtl.h"
#include "sound/Tape.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One exchange as a client would make it, without blocking the server's thread.
class Client {
public:
    // The lambda captures this and the socket delivers only through the event loop of the thread
    // that made it, so a test has to keep that loop turning (QTRY_ macros, qWait) for m_reply to
    // grow.
    explicit Client(const QString& path)
    {
        QObject::connect(&m_socket, &QLocalSocket::readyRead, [this] { m_reply += m_socket.readAll(); });
        m_socket.connectToServer(path);
    }
    void write(const QByteArray& bytes) { m_socket.write(bytes); }
    // Replies are newline-terminated lines, so a newline marks a whole one; without it m_reply may
    // hold just the first part.
    bool answered() const { return m_reply.contains('\n'); }
    // Also true when the connection could not be made at all, so a wait for "answered or closed"
    // ends on a failed connection instead of running to its timeout.
    bool closed() const { return m_socket.state() == QLocalSocket::UnconnectedState; }
    QByteArray reply() const { return m_reply; }

private:
    QLocalSocket m_socket;
    QByteArray m_reply;
};

// A client on a plain socket that does not wait to be let in: a full queue refuses it
// at once, and it can leave at any moment.
class RawClient {
public:
    // On a non-blocking Unix stream socket connect() settles at once: it succeeds when there is
    // room in the listen queue and fails when the queue is full. The zeroed address supplies the
    // terminating NUL, so the path has to be shorter than sun_path.
    explicit RawClient(const QString& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { leave(); }
    bool connected() const { return m_connected; }
    // MSG_NOSIGNAL turns a write to a peer that has gone into an error return; a plain send would
    // raise SIGPIPE and end the whole test program.
    void write(const QByteArray& bytes) { ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }
    // Setting m_fd to -1 makes a second call harmless, so the destructor can call this after a
    // test has already left.
    void leave()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Reads whatever has arrived without waiting. recv gives 0 when the peer has closed and -1
    // when nothing is there, and both end the loop. reply() holds just what calls to this method
    // have collected, so this has to be called first.
    bool answered()
    {
        char buffer[256];
        for (ssize_t n; (n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            m_reply.append(buffer, n);
        return m_reply.contains('\n');
    }
    QByteArray reply() const { return m_reply; }

private:
    int m_fd;
    bool m_connected = false;
    QByteArray m_reply;
};

// Lines "hold" wait for the test to answer them; any other line is answered at once.
class HoldingServer {
public:
    // The handler pushes into held through this. Members are built in declaration order and
    // destroyed in reverse, so held exists before the server can call the handler and outlasts the
    // server.
    HoldingServer()
        : server([this](const QString& line, const RemoteServer::Reply& reply) {
              if (line == QLatin1String("hold"))
                  held.push_back(reply);
              else
                  reply(true, line);
          })
    {
    }
    // Answers owed, in the order the lines were read. An entry stays here after it has been
    // called, so the indexes a test uses do not shift.
    std::vector<RemoteServer::Reply> held;
    RemoteServer server;
};

} // namespace

// Qt Test runs the private slots in declaration order and calls a slot once per row of the
// matching _data slot. The tests share the runtime folder and the environment that initTestCase
// sets; each builds its own server or program.
class tst_channel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void socketIsPrivate();
    void lines_data();
    void lines();
    void silentClientIsDropped();
    void sendReportsTheOutcome_data();
    void sendReportsTheOutcome();
    void staleSocketIsReplaced();
    void oneInstance();
    void staleLockIsTakenOver();
    void oneChannelPerSettingsFile_data();
    void oneChannelPerSettingsFile();
    void runtimeFolderOfAnotherUserIsNotUsed();
    void floodLeavesTheProgramResponsive();
    void refusedRouteKeepsTheShownRoute_data();
    void refusedRouteKeepsTheShownRoute();
    void watchFollowsTheBoard();
    void watchEndsWhenTheProgramIsGone();
    void fifthClientWaitsForAFreeSlot();
    void clientGoneBeforeTheReply_data();
    void clientGoneBeforeTheReply();
    void replyWhileTheHandlerRunsALoop();
    void burstWaitsInTheQueue();
    void listenFailureSaysWhy_data();
    void listenFailureSaysWhy();
    void replyTimeoutFromTheCommandLine_data();
    void replyTimeoutFromTheCommandLine();
    void replyWaitsAsLongAsAsked_data();
    void replyWaitsAsLongAsAsked();

private:
    QByteArray exchange(const QString& path, const QByteArray& bytes);
    RemoteClient::Result sendAsTheCommandLine(const QString& path, const QString& command);
    std::unique_ptr<RemoteServer> echoServer(const QString& path);

    // Holds the sockets and the lock of the whole run and is removed with the test object. Tests
    // that pick their own path use a file name of their own, so one test does not meet another's
    // socket.
    QTemporaryDir m_runtime;
};

// Qt Test calls this before the other slots. Moving XDG_RUNTIME_DIR first keeps lockPath() and
// socketPath() away from the real runtime folder, where a running program could hold the lock. The
// folder is made owner-only, and the last check shows that it was accepted.
void tst_channel::initTestCase()
{
    QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    QCOMPARE(ProgramInfo::runtimeDir(), m_runtime.path());
}

// Sends the bytes on a fresh connection and returns what came back. On a timeout the failure is
// recorded and the partial or empty reply is returned, so the caller's comparison fails as well.
QByteArray tst_channel::exchange(const QString& path, const QByteArray& bytes)
{
    Client client(path);
    client.write(bytes);
    // The QTRY_ macros leave the enclosing function with a bare return, which a function that
    // returns a value cannot contain; the lambda gives them a void function to leave.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(client.answered() || client.closed(), 8000); }();
    return client.reply();
}

// The client blocks as `ruvano --send` does, so it runs beside this thread's server.
RemoteClient::Result tst_channel::sendAsTheCommandLine(const QString& path, const QString& command)
{
    RemoteClient::Result result;
    std::atomic<bool> done = false;
    // The thread writes result before it sets done, and this thread reads result after join(), so
    // the plain struct needs no lock.
    std::thread client([&] {
        result = RemoteClient::send(path, command, 8000);
        done = true;
    });
    // This wait turns the event loop in which the server answers; joining straight away would
    // block that loop and leave the client without a reply. The 10 s exceed the client's own 8 s,
    // so a client that times out still finishes within the wait.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 10000); }();
    client.join();
    return result;
}

std::unique_ptr<RemoteServer> tst_channel::echoServer(const QString& path)
{
    // Accepts lines that start with "ok" and refuses the rest, giving the line back in the text.
    // The server puts the outcome in front: "ok next" comes back as "ok got ok next", and "bad" as
    // "error got bad".
    auto server = std::make_unique<RemoteServer>([](const QString& line, const RemoteServer::Reply& reply) {
        reply(line.startsWith(QLatin1String("ok")), QStringLiteral("got ") + line);
    });
    // A failed listen() is recorded as a test failure, but the server is returned all the same, so
    // callers get a non-null pointer.
    [&] { QVERIFY2(server->listen(path), qPrintable(server->errorString())); }();
    return server;
}

void tst_channel::socketIsPrivate()
{
    const QString path = SingleInstance::socketPath();
    QVERIFY(path.startsWith(m_runtime.path() + QLatin1Char('/')));
    QVERIFY(path.contains(QLatin1String("ruvano-")));
    const auto server = echoServer(path);
    // The mask covers the group and other bits but not the owner's, so the comparison holds
    // whatever the owner may do with the socket.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(path).permissions() & others, QFile::Permissions());
}

void tst_channel::lines_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("a line") << QByteArray("ok next\n") << QByteArray("ok got ok next\n");
    QTest::newRow("a refusal") << QByteArray("bad\n") << QByteArray("error got bad\n");
    // One connection carries one command: the second line is neither answered nor joined to the
    // first.
    QTest::newRow("only the first line") << QByteArray("ok a\nok b\n") << QByteArray("ok got ok a\n");
    // The empty reply is a marker for lines(), which takes its other branch for this row and sends
    // the remaining "xt\n" itself.
    QTest::newRow("in two pieces") << QByteArray("ok ne") << QByteArray();
    QTest::newRow("Japanese") << QByteArray("ok 次へ\n") << QByteArray("ok got ok 次へ\n");
    // The bytes FF and FE do not occur in UTF-8 text, so the line cannot be decoded and is refused
    // before the handler sees it; otherwise the reply would contain "got".
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe\n") << QByteArray("error コマンドの文字が読めません。\n");
    // The length 5 is given because the array would otherwise end at the zero byte; the five bytes
    // are o, k, zero, x and newline.
    QTest::newRow("a zero byte") << QByteArray("ok\0x\n", 5) << QByteArray("error コマンドの文字が読めません。\n");
    // One byte over the limit and no newline: the refusal has to come from the length alone,
    // without waiting for an end of line.
    QTest::newRow("oversized") << QByteArray(RemoteServer::MaxLineBytes + 1, 'a')
                               << QByteArray("error コマンドが長すぎます。\n");
    QTest::newRow("oversized with a late end")
        << QByteArray(RemoteServer::MaxLineBytes + 10, 'a') + '\n' << QByteArray("error コマンドが長すぎます。\n");
}

void tst_channel::lines()
{
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, reply);
    const QString path = m_runtime.filePath(QStringLiteral("lines.socket"));
    const auto server = echoServer(path);
    if (reply.isEmpty()) {
        // A line that arrives in pieces is read once it is whole.
        Client client(path);
        client.write(sent);
        // Gives the server time to answer the half line by mistake; a check made at once would
        // pass before the server had read anything.
        QTest::qWait(50);
        QVERIFY(!client.answered());
        client.write("xt\n");
        QTRY_VERIFY(client.answered());
        QCOMPARE(client.reply(), QByteArray("ok got ok next\n"));
        return;
    }
    QCOMPARE(exchange(path, sent), reply);
    // The server goes on serving.
    QCOMPARE(exchange(path, "ok again\n"), QByteArray("ok got ok again\n"));
    // The slot is released a little after the reply has gone out, hence a wait and not a plain
    // comparison.
    QTRY_COMPARE(server->activeClients(), 0);
}

void tst_channel::silentClientIsDropped()
{
    const QString path = m_runtime.filePath(QStringLiteral("silent.socket"));
    const auto server = echoServer(path);
    Client silent(path);
    // Waits until the silent client occupies a slot, so that the next exchange really runs beside
    // it.
    QTRY_COMPARE(server->activeClients(), 1);
    QCOMPARE(exchange(path, "ok meanwhile\n"), QByteArray("ok got ok meanwhile\n"));
    // Three times the read timeout leaves room for a slow machine. The client is told the reason
    // before the connection closes, so the reply can be checked after the close.
    QTRY_VERIFY_WITH_TIMEOUT(silent.closed(), RemoteServer::ReadTimeoutMs * 3);
    QCOMPARE(silent.reply(), QByteArray("error コマンドが届きませんでした。\n"));
    QTRY_COMPARE(server->activeClients(), 0);
}

void tst_channel::sendReportsTheOutcome_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    // The expected text lacks the leading "ok" or "error" of the wire format: RemoteClient turns
    // that word into the status and returns the rest.
    QTest::newRow("carried out") << true << "ok step" << int(RemoteClient::Status::Done) << "got ok step";
    QTest::newRow("refused") << true << "no" << int(RemoteClient::Status::Refused) << "got no";
    QTest::newRow("no program") << false << "ok" << int(RemoteClient::Status::NoProgram)
                                << "起動しているルヴァノがありません。";
}

void tst_channel::sendReportsTheOutcome()
{
    QFETCH(bool, listening);
    QFETCH(QString, command);
    QFETCH(int, status);
    QFETCH(QString, text);
    const QString path = m_runtime.filePath(QStringLiteral("send.socket"));
    // The server lives for one row. In the "no program" row nothing listens on the path, and the
    // send has to report that in words.
    std::unique_ptr<RemoteServer> server = listening ? echoServer(path) : nullptr;
    const RemoteClient::Result result = sendAsTheCommandLine(path, command);
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.text, text);
}

void tst_channel::staleSocketIsReplaced()
{
    // A killed run leaves its socket file behind.
    const QString path = m_runtime.filePath(QStringLiteral("stale.socket"));
    {
        const auto first = echoServer(path);
    }
    // A plain file takes the place of the leftover socket. Opening a socket file for writing fails
    // on Linux, so this also shows that the first server removed its own socket when it was
    // destroyed.
    QFile left(path);
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.close();
    const auto server = echoServer(path);
    QCOMPARE(exchange(path, "ok\n"), QByteArray("ok got ok\n"));
}

void tst_channel::oneInstance()
{
    // Declared outside the block so that the path can still be checked once both instances are
    // gone.
    QString lock;
    {
        SingleInstance first;
        QVERIFY(first.claim());
        lock = SingleInstance::lockPath();
        QVERIFY(QFileInfo::exists(lock));
        // While the first holds the lock, a second claim fails even within the same process.
        SingleInstance second;
        QVERIFY(!second.claim());
    }
    // Leaving the block releases the lock and removes its file, after which a new instance can
    // claim again.
    QVERIFY(!QFileInfo::exists(lock));
    SingleInstance again;
    QVERIFY(again.claim());
}

// The flock tool creates the file if needed, locks it, runs "true" and exits. The lock ends with
// that process and the file stays, so the existence of the file alone must not count as a running
// program.
void tst_channel::staleLockIsTakenOver()
{
    // The lock file of a program that was killed: left behind, held by nobody.
    QCOMPARE(QProcess::execute(QStringLiteral("flock"), {SingleInstance::lockPath(), QStringLiteral("true")}), 0);
    QVERIFY(QFileInfo::exists(SingleInstance::lockPath()));
    SingleInstance next;
    QVERIFY(next.claim());
}

void tst_channel::oneChannelPerSettingsFile_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<bool>("same");
    QTest::newRow("as written") << "settings/ruvano.in4" << true;
    QTest::newRow("double slash") << "settings//ruvano.in4" << true;
    QTest::newRow("dot") << "settings/./ruvano.in4" << true;
    QTest::newRow("up and down") << "settings/../settings/ruvano.in4" << true;
    // "linked" is a symbolic link to "settings", so textual clean-up of the path is not enough for
    // this row: the link has to be resolved.
    QTest::newRow("linked folder") << "linked/ruvano.in4" << true;
    QTest::newRow("another file") << "settings/other.in4" << false;
    QTest::newRow("another folder") << "elsewhere/ruvano.in4" << false;
}

// Every spelling of one settings file names one socket (and so one lock): a second
// program on the same file cannot start beside the first.
void tst_channel::oneChannelPerSettingsFile()
{
    QFETCH(QString, spelling);
    QFETCH(bool, same);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("settings")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("settings")), dir.filePath(QStringLiteral("linked"))));
    // The settings file itself is never created here; only its folders exist. The socket path
    // therefore has to be found for a file that has not been saved yet.
    const QString written = SingleInstance::socketPathFor(dir.filePath(QStringLiteral("settings/ruvano.in4")));
    QVERIFY(!written.isEmpty());
    QCOMPARE(SingleInstance::socketPathFor(dir.path() + QLatin1Char('/') + spelling) == written, same);
}

// With no XDG_RUNTIME_DIR, a runtime folder that another user made first (the
// platform's /tmp/runtime-<user>) is never used: the lock and the socket go to a folder
// of the user's own, owner-only, and still keep a second program out.
void tst_channel::runtimeFolderOfAnotherUserIsNotUsed()
{
    if (!OtherUser::available())
        QSKIP("needs root to act as a second user");
    QTemporaryDir temp;
    // Mode 01777 is that of /tmp: everyone may create entries, and the sticky bit keeps users from
    // removing those of others. Without it the second user could not make a folder here.
    QVERIFY(::chmod(QFile::encodeName(temp.path()).constData(), 01777) == 0);
    QTemporaryDir cache;
    const passwd* user = ::getpwuid(::geteuid());
    QVERIFY(user);
    const QString planted = temp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name));
    // The planted folder has mode 0777, so this user could write to it too; a test for writability
    // alone would accept it.
    QVERIFY(OtherUser::run(QStringLiteral("mkdir"), {QStringLiteral("-m"), QStringLiteral("0777"), planted}));
    // The environment is shared by the whole process. The results are therefore gathered into
    // variables first and checked after the old values are back, because a failing check returns
    // at once.
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tempBefore = qgetenv("TMPDIR");
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    const QString runtime = ProgramInfo::runtimeDir();
    const QString lock = SingleInstance::lockPath();
    bool firstClaims = false;
    // Both flags start at the value that fails the test, so a claim that was not made cannot pass
    // for a good result.
    bool secondClaims = true;
    {
        SingleInstance first;
        firstClaims = first.claim();
        SingleInstance second;
        secondClaims = second.claim();
    }
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    qputenv("TMPDIR", tempBefore);
    qputenv("XDG_CACHE_HOME", cacheBefore);
    QCOMPARE(runtime, cache.filePath(QStringLiteral("ruvano/run")));
    QVERIFY(lock.startsWith(runtime + QLatin1Char('/')));
    QVERIFY(firstClaims);
    QVERIFY(!secondClaims);
    // In Qt's permission flags each hex digit is one class of user, and the two lowest are group
    // and other; 0x0077 picks all their bits, as 077 would in a Unix mode.
    QCOMPARE(QFileInfo(runtime).permissions() & 0x0077, QFileDevice::Permissions());
    // Nothing was created in the planted folder, not even for a moment that left a file behind.
    QCOMPARE(QDir(planted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_channel::floodLeavesTheProgramResponsive()
{
    // The recorder answers each message box with Ok, so that no box waits for a person while a
    // command is carried out. It is set for the whole process and taken out again at the end of
    // the test.
    MessageBox::setRecorder([](const MessageBox::Shown&) { return MessageBox::Answer::Ok; });
    QTemporaryDir settings;
    Startup program(settings.filePath(QStringLiteral("flood.in4")));
    const QString samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");
    program.settings().Text2 = {samples, samples};
    RemoteChannel channel(program.console(), program.board());
    const QString path = m_runtime.filePath(QStringLiteral("flood.socket"));
    QVERIFY(channel.open(path));
    QCOMPARE(exchange(path, "route 12-1\n"), QByteArray("ok\n"));
    // Rows count from 0 and sections from 1: "12-1" starts at row 0, just as "12-2" starts at row
    // 1.
    QCOMPARE(program.route().CurrentRow, std::int16_t(0));

    constexpr int Total = 1000;
    constexpr int Batch = 50;
    int answered = 0;
    // 20 rounds of 50 connections. The clients of a round are destroyed before the next one
    // starts, and 50 at a time is more than the server serves at once, so each round also
    // exercises the waiting queue.
    for (int sent = 0; sent < Total; sent += Batch) {
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < Batch; ++i) {
            clients.push_back(std::make_unique<Client>(path));
            clients.back()->write("next\n");
        }
        // A dropped client ends the wait too; it then lacks the "ok\n" reply and shows up as a
        // total below 1000.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(clients.begin(), clients.end(),
                                             [](const auto& c) { return c->answered() || c->closed(); }),
                                 20000);
        for (const auto& c : clients)
            answered += c->reply() == "ok\n" ? 1 : 0;
    }
    QCOMPARE(answered, Total);
    // Every step was carried out: the route ends at its last row well before 1000 steps.
    QCOMPARE(program.route().CurrentRow, std::int16_t(program.route().RowCount - 1));
    QCOMPARE(exchange(path, QByteArray(5000, 'x')), QByteArray("error コマンドが長すぎます。\n"));
    // The first button steps back one row, from RowCount - 1 to RowCount - 2, which shows that the
    // console still takes clicks after the flood. The status counts rows from 1, so it then names
    // RowCount - 1.
    program.console().Command2[0]->click();
    QCOMPARE(program.route().CurrentRow, std::int16_t(program.route().RowCount - 2));
    const QByteArray status = exchange(path, "status\n");
    QVERIFY2(status.startsWith("ok {") && status.contains("\"row\":" + QByteArray::number(program.route().RowCount - 1)),
             status.constData());
    QTRY_COMPARE(channel.server().activeClients(), 0);
    MessageBox::setRecorder({});
}

void tst_channel::refusedRouteKeepsTheShownRoute_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such route") << "route 99-1" << "指定した系統のデータがありません...";
    // Route 7 has data but not 250 sections, so this refusal comes at a later point than that of a
    // route with no data.
    QTest::newRow("section beyond the route") << "route 7-250" << "指定した区間はデータの数よりも多いです...";
}

// A refused route setting leaves the route the board shows in place: its fares, its
// announcement list and the buttons that use them, and the status that names it.
void tst_channel::refusedRouteKeepsTheShownRoute()
{
    QFETCH(QString, refused);
    QFETCH(QString, reason);
    MessageBox::setRecorder([](const MessageBox::Shown&) { return MessageBox::Answer::Ok; });
    QTemporaryDir settings;
    Startup program(settings.filePath(QStringLiteral("refused.in4")));
    const QString samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");
    program.settings().Text2 = {samples, samples};
    RemoteChannel channel(program.console(), program.board());
    const QString path = m_runtime.filePath(QStringLiteral("refused.socket"));
    QVERIFY(channel.open(path));
    // Section 2 and one step forward move the route off its starting state, so a refusal that
    // reset it would change the status compared below.
    QCOMPARE(int(sendAsTheCommandLine(path, QStringLiteral("route 12-2")).status), int(RemoteClient::Status::Done));
    QCOMPARE(int(sendAsTheCommandLine(path, QStringLiteral("next")).status), int(RemoteClient::Status::Done));
    const QString shown = sendAsTheCommandLine(path, QStringLiteral("status")).text;
    QVERIFY2(shown.contains(QLatin1String("\"route\":\"12\"")), qPrintable(shown));
    // Required to be above zero, since otherwise an emptied list would pass the later comparison.
    const int entries = program.tape().GetTapeCount();
    QVERIFY(entries > 0);
    const bool tapeUsable = program.console().cmdTapeNext->isEnabled();
    QCOMPARE(tapeUsable, program.tape().SpeechAvailable());

    const RemoteClient::Result refusal = sendAsTheCommandLine(path, refused);
    QCOMPARE(int(refusal.status), int(RemoteClient::Status::Refused));
    QVERIFY2(refusal.text.startsWith(reason), qPrintable(refusal.text));
    QCOMPARE(sendAsTheCommandLine(path, QStringLiteral("status")).text, shown);
    QCOMPARE(program.route().RouteNumber, QStringLiteral("12"));
    QCOMPARE(program.tape().GetTapeCount(), entries);
    QCOMPARE(program.console().cmdTapeNext->isEnabled(), tapeUsable);
    QVERIFY(program.console().Command2[1]->isEnabled());
    QCOMPARE(int(sendAsTheCommandLine(path, QStringLiteral("next")).status), int(RemoteClient::Status::Done));
    // Section 2 starts at row 1, the first "next" leads to row 2 and the one after the refusal to
    // row 3: the refused command moved nothing.
    QCOMPARE(program.route().CurrentRow, std::int16_t(3));
    if (tapeUsable)
        QCOMPARE(int(sendAsTheCommandLine(path, QStringLiteral("tape-next")).status), int(RemoteClient::Status::Done));
    MessageBox::setRecorder({});
}

void tst_channel::watchFollowsTheBoard()
{
    MessageBox::setRecorder([](const MessageBox::Shown&) { return MessageBox::Answer::Ok; });
    QTemporaryDir settings;
    Startup program(settings.filePath(QStringLiteral("watch.in4")));
    const QString samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");
    program.settings().Text2 = {samples, samples};
    // Held by pointer so that the channel can be destroyed in the middle of the test while the
    // program lives on.
    auto channel = std::make_unique<RemoteChannel>(program.console(), program.board());
    const QString path = m_runtime.filePath(QStringLiteral("watch.socket"));
    QVERIFY(channel->open(path));

    // Watching clients take no place of a command's: more of them than are served at once.
    std::vector<std::unique_ptr<Client>> others;
    for (int i = 0; i < RemoteServer::MaxClients; ++i) {
        others.push_back(std::make_unique<Client>(path));
        others.back()->write("watch\n");
    }
    // Guards events, which the watcher thread fills while this thread reads it.
    std::mutex lock;
    std::vector<QJsonObject> events;
    RemoteClient::Result ended;
    std::atomic<bool> done = false;
    std::thread watcher([&] {
        ended = RemoteClient::watch(path, [&](const QByteArray& line) {
            const std::lock_guard guard(lock);
            events.push_back(QJsonDocument::fromJson(line).object());
        });
        done = true;
    });
    // The command steps start once all watchers are registered, the MaxClients sockets and the one
    // thread; an event sent earlier would be missed by those still connecting.
    QTRY_COMPARE(channel->server().feedCount(), RemoteServer::MaxClients + 1);

    const bool speech = program.tape().SpeechAvailable();
    const RouteState& route = program.route();
    struct Step {
        const char* command;
        std::vector<const char*> events;
    };
    // The steps build on one another, and each lists exactly the events it must cause, in order.
    // "clear off" brings the row back, hence its second event. Without speech the last step
    // becomes another "status", and its null entry is filtered out below.
    const Step steps[] = {
        {"route 12-2", {"route", "row"}},
        {"next", {"row"}},
        {"late-night on", {"lateNight"}},
        {"backlight on1", {"backlight"}},
        {"status", {}},
        {"clear on", {"clear"}},
        {"clear off", {"clear", "row"}},
        {speech ? "tape-next" : "status", {speech ? "announcement" : nullptr}},
    };
    // Number of events already checked; each step looks at what lies beyond it.
    std::size_t seen = 0;
    for (const Step& step : steps) {
        QCOMPARE(int(sendAsTheCommandLine(path, QString::fromLatin1(step.command)).status),
                 int(RemoteClient::Status::Done));
        std::vector<QString> expected;
        for (const char* event : step.events) {
            if (event)
                expected.push_back(QString::fromLatin1(event));
        }
        std::vector<QJsonObject> got;
        // The lambda runs again on each retry and copies the new events under the lock, so the
        // checks below work on a copy without holding up the watcher. An extra event that arrives
        // too late for this step appears as the first one of the next and fails there.
        QTRY_VERIFY2([&] {
            const std::lock_guard guard(lock);
            got.assign(events.begin() + qsizetype(seen), events.end());
            return got.size() >= expected.size();
        }(), step.command);
        QCOMPARE(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            QCOMPARE(got[i].value(QStringLiteral("event")).toString(), expected[i]);
        seen += got.size();
        for (const QJsonObject& event : got) {
            const QString kind = event.value(QStringLiteral("event")).toString();
            if (kind == QLatin1String("route")) {
                QCOMPARE(event.value(QStringLiteral("route")).toString(), QStringLiteral("12"));
                QCOMPARE(event.value(QStringLiteral("section")).toInt(), 2);
            } else if (kind == QLatin1String("row")) {
                const int row = event.value(QStringLiteral("row")).toInt();
                // The event counts rows from 1 while CurrentRow counts from 0: after "route 12-2"
                // CurrentRow is 1 and the event says 2. The same number indexes FareTable.
                QCOMPARE(row, route.CurrentRow + 1);
                QCOMPARE(event.value(QStringLiteral("stop")).toString(), route.FareTable.at(row).StopName);
                const QJsonArray fares = event.value(QStringLiteral("fares")).toArray();
                QCOMPARE(fares.size(), 40);
                // Cells are numbered 1 to 40 and the JSON array 0 to 39, so cell 1 is compared
                // with fares[0]. An empty cell has to arrive as null, not as 0.
                for (int k = 1; k <= 40; ++k) {
                    const Variant& value = program.board().model().cell(k).Value();
                    QCOMPARE(fares[k - 1].isNull(), value.isEmpty());
                    if (value.isNumber())
                        QCOMPARE(fares[k - 1].toInteger(), qint64(value.number()));
                }
            } else if (kind == QLatin1String("lateNight") || kind == QLatin1String("clear")) {
                QCOMPARE(event.value(QStringLiteral("on")).toBool(),
                         QString::fromLatin1(step.command).endsWith(QLatin1String(" on")));
            } else if (kind == QLatin1String("backlight")) {
                QCOMPARE(event.value(QStringLiteral("state")).toInt(), 1);
            } else if (kind == QLatin1String("announcement")) {
                QCOMPARE(event.value(QStringLiteral("position")).toInt(), program.tape().GetTapePosition());
                QVERIFY(!event.value(QStringLiteral("text")).toString().isEmpty());
            }
        }
    }
    // The program ends: every watcher hears it and is let go.
    channel.reset();
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    // After the join the watcher no longer writes, so ended and events can be read without the
    // lock.
    watcher.join();
    QCOMPARE(int(ended.status), int(RemoteClient::Status::Done));
    QCOMPARE(events.back().value(QStringLiteral("event")).toString(), QStringLiteral("closed"));
    for (const auto& other : others) {
        QTRY_VERIFY(other->closed());
        // A watch is confirmed with "ok", then come the event lines, and "closed" is the last one
        // before the connection ends.
        QVERIFY2(other->reply().startsWith("ok\n") && other->reply().endsWith("{\"event\":\"closed\"}\n"),
                 other->reply().constData());
    }
    MessageBox::setRecorder({});
}

void tst_channel::watchEndsWhenTheProgramIsGone()
{
    const QString path = m_runtime.filePath(QStringLiteral("gone-watch.socket"));
    RemoteClient::Result ended;
    std::atomic<bool> done = false;
    // Declared outside the block because the watch has to outlast the server that is destroyed at
    // its end.
    std::thread watcher;
    {
        const auto server = echoServer(path);
        // Without a feed word the echo server would treat "watch" as an ordinary command and
        // refuse it.
        server->setFeedWord(QStringLiteral("watch"));
        watcher = std::thread([&] {
            ended = RemoteClient::watch(path, [](const QByteArray&) {});
            done = true;
        });
        // A feed line goes to the clients registered at that moment, so the watcher has to be
        // counted first.
        QTRY_COMPARE(server->feedCount(), 1);
        server->feed("{\"event\":\"row\"}\n");
    }
    // A program gone without its last line: the watch ends with the reason.
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    watcher.join();
    // The server leaves without a "closed" event, so the result is NoAnswer; in
    // watchFollowsTheBoard that event comes and the result is Done.
    QCOMPARE(int(ended.status), int(RemoteClient::Status::NoAnswer));
    QCOMPARE(ended.text, QStringLiteral("ルヴァノとの接続が切れました。"));
}

void tst_channel::fifthClientWaitsForAFreeSlot()
{
    const QString path = m_runtime.filePath(QStringLiteral("slots.socket"));
    HoldingServer holding;
    QVERIFY2(holding.server.listen(path), qPrintable(holding.server.errorString()));
    std::vector<std::unique_ptr<Client>> first;
    for (int i = 0; i < RemoteServer::MaxClients; ++i) {
        first.push_back(std::make_unique<Client>(path));
        first.back()->write("hold\n");
    }
    QTRY_COMPARE(holding.held.size(), std::size_t(RemoteServer::MaxClients));
    Client fifth(path);
    fifth.write("hold\n");
    // Gives the server time to take the fifth client by mistake; its line must not reach the
    // handler while the slots are full.
    QTest::qWait(100);
    QCOMPARE(holding.held.size(), std::size_t(RemoteServer::MaxClients));
    QCOMPARE(holding.server.activeClients(), RemoteServer::MaxClients);

    // Answering one held line closes that connection and frees its slot. The waiting client is
    // then read without having to connect again, and its reply becomes the last entry of held.
    holding.held[1](true, QStringLiteral("second"));
    QTRY_VERIFY(first[1]->closed());
    QCOMPARE(first[1]->reply(), QByteArray("ok second\n"));
    QTRY_COMPARE(holding.held.size(), std::size_t(RemoteServer::MaxClients + 1));
    holding.held.back()(false, QStringLiteral("fifth"));
    QTRY_VERIFY(fifth.answered());
    QCOMPARE(fifth.reply(), QByteArray("error fifth\n"));
    // The entries still owed: 1 was answered above and the fifth through back(). An empty text
    // gives the bare "ok\n".
    for (int i : {0, 2, 3})
        holding.held[std::size_t(i)](true, {});
    QTRY_COMPARE(holding.server.activeClients(), 0);
    QTRY_COMPARE(first[3]->reply(), QByteArray("ok\n"));
}

void tst_channel::clientGoneBeforeTheReply_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("answered at once, into a closed socket") << QByteArray("now\n");
    QTest::newRow("answered after it left") << QByteArray("hold\n");
    // No newline, so the server never gets a whole line to hand to its handler.
    QTest::newRow("left within its line") << QByteArray("no");
}

void tst_channel::clientGoneBeforeTheReply()
{
    QFETCH(QByteArray, sent);
    const QString path = m_runtime.filePath(QStringLiteral("gone.socket"));
    HoldingServer holding;
    QVERIFY2(holding.server.listen(path), qPrintable(holding.server.errorString()));
    {
        // Connecting, writing and closing are done here without turning the event loop, so the
        // client has already left when the server first sees the connection.
        RawClient client(path);
        QVERIFY(client.connected());
        client.write(sent);
    }
    QTRY_COMPARE(holding.server.activeClients(), 0);
    for (const RemoteServer::Reply& reply : holding.held)
        reply(true, QStringLiteral("late"));
    // A reply into a closed socket raises no SIGPIPE, and the server goes on serving.
    RawClient next(path);
    next.write("now\n");
    QTRY_VERIFY(next.answered());
    QCOMPARE(next.reply(), QByteArray("ok now\n"));
}

// A command that ends in a message box answers from inside the box's event loop, where
// the finished connection must not be deleted under the handler that still runs.
void tst_channel::replyWhileTheHandlerRunsALoop()
{
    const QString path = m_runtime.filePath(QStringLiteral("loop.socket"));
    std::unique_ptr<Client> client;
    bool survived = false;
    // The handler reaches the server through this pointer, which is set before listen(), so no
    // line can arrive while it is still null.
    RemoteServer* serving = nullptr;
    RemoteServer server([&](const QString& line, const RemoteServer::Reply& reply) {
        // The socket whose line this is, on the stack below this handler.
        const QPointer<QLocalSocket> socket = serving->findChild<QLocalSocket*>();
        reply(true, line);
        // Stands in for the message box. Its loop delivers the reply and handles the disconnect
        // while the handler is still on the stack, and ends once the client has its answer and is
        // closed. The QPointer turns null if the socket was deleted meanwhile.
        QEventLoop box;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &box, [&] {
            if (client->answered() && client->closed())
                box.quit();
        });
        check.start(1);
        box.exec();
        survived = !socket.isNull();
    });
    serving = &server;
    QVERIFY2(server.listen(path), qPrintable(server.errorString()));
    client = std::make_unique<Client>(path);
    client->write("boxed\n");
    QTRY_VERIFY(client->closed());
    QCOMPARE(client->reply(), QByteArray("ok boxed\n"));
    QVERIFY(survived);
    QTRY_COMPARE(server.activeClients(), 0);
    // The handler runs again here and looks at the first client, which is already answered and
    // closed, so the inner loop ends at its first tick.
    QCOMPARE(exchange(path, "again\n"), QByteArray("ok again\n"));
}

void tst_channel::burstWaitsInTheQueue()
{
    const QString path = m_runtime.filePath(QStringLiteral("burst.socket"));
    const auto server = echoServer(path);
    constexpr int Burst = 300;
    std::vector<std::unique_ptr<RawClient>> clients;
    // The event loop does not turn in this loop, so nothing is accepted and all 300 connections
    // have to fit into the listen queue. A full queue refuses the connection at once, and the
    // message gives the number of the first client refused.
    for (int i = 0; i < Burst; ++i) {
        clients.push_back(std::make_unique<RawClient>(path));
        QVERIFY2(clients.back()->connected(), qPrintable(QString::number(i)));
        clients.back()->write("ok " + QByteArray::number(i) + '\n');
    }
    // answered() also reads the socket. all_of stops at the first client without an answer, so the
    // pass that succeeds has read the replies of all of them.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->answered(); }),
                             20000);
    for (int i = 0; i < Burst; ++i)
        QCOMPARE(clients[std::size_t(i)]->reply(), "ok got ok " + QByteArray::number(i) + '\n');
    QTRY_COMPARE(server->activeClients(), 0);
}

void tst_channel::listenFailureSaysWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no such folder") << "missing/x.socket";
    // A Unix socket address has room for 108 bytes of path on Linux; 200 characters cannot fit,
    // whatever the folder.
    QTest::newRow("a path too long for a socket") << QString(200, QLatin1Char('a'));
    QTest::newRow("a folder in the way") << "folder.socket";
}

// The program runs on without its channel and says where and why; what lay in the way
// is left as it was.
void tst_channel::listenFailureSaysWhy()
{
    QFETCH(QString, name);
    const QString path = m_runtime.filePath(name);
    const bool folder = name == QLatin1String("folder.socket");
    if (folder)
        QVERIFY(QDir(m_runtime.path()).mkpath(name));
    RemoteServer server([](const QString&, const RemoteServer::Reply&) {});
    QVERIFY(!server.listen(path));
    const QString prefix = path + QStringLiteral(": ");
    // The message is the path, a colon and a reason; the size check rules out a message that ends
    // after the colon.
    QVERIFY2(server.errorString().startsWith(prefix) && server.errorString().size() > prefix.size(),
             qPrintable(server.errorString()));
    // Holds for all rows: the folder is still a folder, and in the other two nothing was created
    // at the path.
    QCOMPARE(QFileInfo(path).isDir(), folder);
    QCOMPARE(QFileInfo::exists(path), folder);
}

RUVANO_TEST(tst_channel)
void tst_channel::replyTimeoutFromTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("refused");
    QTest::newRow("none") << QStringList{"ruvano", "--send", "next"} << RemoteClient::ReplyTimeoutMs << false;
    // Seconds on the command line, milliseconds in the result: 30 becomes 30000. The rows below
    // fix the accepted range at 1 to 3600 whole seconds.
    QTest::newRow("--timeout 30") << QStringList{"ruvano", "--timeout", "30", "--send", "next"} << 30000 << false;
    QTest::newRow("--timeout=1") << QStringList{"ruvano", "--timeout=1", "--send", "status"} << 1000 << false;
    QTest::newRow("--timeout 3600") << QStringList{"ruvano", "--timeout", "3600", "--send", "next"} << 3600000 << false;
    // What follows --send belongs to the command, so "x" is not read as a number and the default
    // stays.
    QTest::newRow("after --send it is the command's") << QStringList{"ruvano", "--send", "next", "--timeout", "x"}
                                                      << RemoteClient::ReplyTimeoutMs << false;
    // In the refused rows the ms column is a filler; the test does not look at it when an error is
    // expected.
    QTest::newRow("--timeout 0") << QStringList{"ruvano", "--timeout", "0", "--send", "next"} << 0 << true;
    QTest::newRow("--timeout 3601") << QStringList{"ruvano", "--timeout", "3601", "--send", "next"} << 0 << true;
    QTest::newRow("--timeout 1.5") << QStringList{"ruvano", "--timeout", "1.5", "--send", "next"} << 0 << true;
    QTest::newRow("--timeout without seconds") << QStringList{"ruvano", "--timeout"} << 0 << true;
}

void tst_channel::replyTimeoutFromTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, ms);
    QFETCH(bool, refused);
    const RemoteClient::ReplyTimeout timeout = RemoteClient::replyTimeoutOf(arguments);
    QCOMPARE(!timeout.error.isEmpty(), refused);
    if (!refused)
        QCOMPARE(timeout.ms, ms);
    else
        QVERIFY(timeout.error.startsWith(QLatin1String("--timeout")));
}

void tst_channel::replyWaitsAsLongAsAsked_data()
{
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("answeredFirst");  // the lamp test ends before the sender gives up
    QTest::newRow("answered within the timeout") << 8000 << true;
    QTest::newRow("timeout before the lamp test ends") << 300 << false;
}

// A route setting answers once its lamp test has ended on the program's clock; the
// sender waits for that as long as it asked to, and no longer.
void tst_channel::replyWaitsAsLongAsAsked()
{
    QFETCH(int, timeoutMs);
    QFETCH(bool, answeredFirst);
    MessageBox::setRecorder([](const MessageBox::Shown&) { return MessageBox::Answer::Ok; });
    QTemporaryDir settings;
    // In Driven mode the time moves when advance() is called, so the test decides when the lamp
    // test ends. The clock is declared before the program that uses it and so outlives it.
    Clock clock(Clock::Mode::Driven);
    Startup program(settings.filePath(QStringLiteral("timeout.in4")), CommandLine{},
                    settings.filePath(QStringLiteral("timeout.view.ini")), {}, &clock);
    const QString samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");
    program.settings().Text2 = {samples, samples};
    RemoteChannel channel(program.console(), program.board());
    const QString path = m_runtime.filePath(QStringLiteral("timeout.socket"));
    QVERIFY(channel.open(path));

    RemoteClient::Result result;
    std::atomic<bool> done = false;
    std::thread client([&] {
        result = RemoteClient::send(path, QStringLiteral("route 12-1"), timeoutMs);
        done = true;
    });
    // The lamp test holds the console until the clock passes its end: the clock moves on
    // once the route setting runs, or only once the sender has given up.
    QTimer drive;
    // RouteNumber turns to "12" once the route setting is under way, and time is held still until
    // then. In the first row each 10 ms tick then moves the clock 100 ms; in the second it waits
    // for done, so the 300 ms timeout is sure to run out before the lamp test does.
    connect(&drive, &QTimer::timeout, &drive, [&] {
        const bool running = program.route().RouteNumber == QLatin1String("12");
        if (running && (answeredFirst || done))
            clock.advance(100);
    });
    drive.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(done, 15000);
    client.join();
    // The timer is still driving the clock here. A sender that gave up does not cancel its
    // command: the lamp test runs to its end, the buttons come back and the route stays set.
    QTRY_VERIFY(program.console().Command2[1]->isEnabled());
    QCOMPARE(int(result.status), int(answeredFirst ? RemoteClient::Status::Done : RemoteClient::Status::NoAnswer));
    QCOMPARE(program.route().RouteNumber, QStringLiteral("12"));
    MessageBox::setRecorder({});
}

#include "tst_channel.moc"
