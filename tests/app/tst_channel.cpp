// The local channel of `ruvano --send` and the one-instance lock: a private socket,
// one bounded line per connection, refusals that leave the program serving, and a
// flood of commands into the real console.
#include "TestRegistry.h"

#include "app/RemoteChannel.h"
#include "app/RemoteClient.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "base/MessageBox.h"
#include "base/ProgramInfo.h"
#include "route/ConsoleButton.h"
#include "route/DataIo.h"
#include "route/frmCtl.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// One exchange as a client would make it, without blocking the server's thread.
class Client {
public:
    explicit Client(const QString& path)
    {
        QObject::connect(&m_socket, &QLocalSocket::readyRead, [this] { m_reply += m_socket.readAll(); });
        m_socket.connectToServer(path);
    }
    void write(const QByteArray& bytes) { m_socket.write(bytes); }
    bool answered() const { return m_reply.contains('\n'); }
    bool closed() const { return m_socket.state() == QLocalSocket::UnconnectedState; }
    QByteArray reply() const { return m_reply; }

private:
    QLocalSocket m_socket;
    QByteArray m_reply;
};

} // namespace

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
    void floodLeavesTheProgramResponsive();

private:
    QByteArray exchange(const QString& path, const QByteArray& bytes);
    std::unique_ptr<RemoteServer> echoServer(const QString& path);

    QTemporaryDir m_runtime;
};

void tst_channel::initTestCase()
{
    QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    QCOMPARE(ProgramInfo::runtimeDir(), m_runtime.path());
}

QByteArray tst_channel::exchange(const QString& path, const QByteArray& bytes)
{
    Client client(path);
    client.write(bytes);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(client.answered() || client.closed(), 8000); }();
    return client.reply();
}

std::unique_ptr<RemoteServer> tst_channel::echoServer(const QString& path)
{
    auto server = std::make_unique<RemoteServer>([](const QString& line, const RemoteServer::Reply& reply) {
        reply(line.startsWith(QLatin1String("ok")), QStringLiteral("got ") + line);
    });
    [&] { QVERIFY2(server->listen(path), qPrintable(server->errorString())); }();
    return server;
}

void tst_channel::socketIsPrivate()
{
    const QString path = SingleInstance::socketPath();
    QVERIFY(path.startsWith(m_runtime.path() + QLatin1Char('/')));
    QVERIFY(path.contains(QLatin1String("ruvano-")));
    const auto server = echoServer(path);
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
    QTest::newRow("only the first line") << QByteArray("ok a\nok b\n") << QByteArray("ok got ok a\n");
    QTest::newRow("in two pieces") << QByteArray("ok ne") << QByteArray();
    QTest::newRow("Japanese") << QByteArray("ok 次へ\n") << QByteArray("ok got ok 次へ\n");
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe\n") << QByteArray("error コマンドの文字が読めません。\n");
    QTest::newRow("a zero byte") << QByteArray("ok\0x\n", 5) << QByteArray("error コマンドの文字が読めません。\n");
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
    QTRY_COMPARE(server->activeClients(), 0);
}

void tst_channel::silentClientIsDropped()
{
    const QString path = m_runtime.filePath(QStringLiteral("silent.socket"));
    const auto server = echoServer(path);
    Client silent(path);
    QTRY_COMPARE(server->activeClients(), 1);
    QCOMPARE(exchange(path, "ok meanwhile\n"), QByteArray("ok got ok meanwhile\n"));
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
    std::unique_ptr<RemoteServer> server = listening ? echoServer(path) : nullptr;
    // The client blocks as `ruvano --send` does, so it runs beside this thread's server.
    RemoteClient::Result result;
    std::atomic<bool> done = false;
    std::thread client([&] {
        result = RemoteClient::send(path, command, 5000);
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    client.join();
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
    QFile left(path);
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.close();
    const auto server = echoServer(path);
    QCOMPARE(exchange(path, "ok\n"), QByteArray("ok got ok\n"));
}

void tst_channel::oneInstance()
{
    QString lock;
    {
        SingleInstance first;
        QVERIFY(first.claim());
        lock = SingleInstance::lockPath();
        QVERIFY(QFileInfo::exists(lock));
        SingleInstance second;
        QVERIFY(!second.claim());
    }
    QVERIFY(!QFileInfo::exists(lock));
    SingleInstance again;
    QVERIFY(again.claim());
}

void tst_channel::staleLockIsTakenOver()
{
    // The lock file of a program that was killed: left behind, held by nobody.
    QCOMPARE(QProcess::execute(QStringLiteral("flock"), {SingleInstance::lockPath(), QStringLiteral("true")}), 0);
    QVERIFY(QFileInfo::exists(SingleInstance::lockPath()));
    SingleInstance next;
    QVERIFY(next.claim());
}

void tst_channel::floodLeavesTheProgramResponsive()
{
    MessageBox::setRecorder([](const MessageBox::Shown&) { return MessageBox::Answer::Ok; });
    QTemporaryDir settings;
    Startup program(settings.filePath(QStringLiteral("flood.in4")));
    const QString samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");
    program.settings().Text2 = {samples, samples};
    RemoteChannel channel(program.console(), program.board());
    const QString path = m_runtime.filePath(QStringLiteral("flood.socket"));
    QVERIFY(channel.open(path));
    QCOMPARE(exchange(path, "route 12-1\n"), QByteArray("ok\n"));
    QCOMPARE(DataIo::CurrentRow, std::int16_t(0));

    constexpr int Total = 1000;
    constexpr int Batch = 50;
    int answered = 0;
    for (int sent = 0; sent < Total; sent += Batch) {
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < Batch; ++i) {
            clients.push_back(std::make_unique<Client>(path));
            clients.back()->write("next\n");
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(clients.begin(), clients.end(),
                                             [](const auto& c) { return c->answered() || c->closed(); }),
                                 20000);
        for (const auto& c : clients)
            answered += c->reply() == "ok\n" ? 1 : 0;
    }
    QCOMPARE(answered, Total);
    // Every step was carried out: the route ends at its last row well before 1000 steps.
    QCOMPARE(DataIo::CurrentRow, std::int16_t(DataIo::RowCount - 1));
    QCOMPARE(exchange(path, QByteArray(5000, 'x')), QByteArray("error コマンドが長すぎます。\n"));
    program.console().Command2[0]->click();
    QCOMPARE(DataIo::CurrentRow, std::int16_t(DataIo::RowCount - 2));
    const QByteArray status = exchange(path, "status\n");
    QVERIFY2(status.startsWith("ok {") && status.contains("\"row\":" + QByteArray::number(DataIo::RowCount - 1)),
             status.constData());
    QTRY_COMPARE(channel.server().activeClients(), 0);
    MessageBox::setRecorder({});
}

RUVANO_TEST(tst_channel)
#include "tst_channel.moc"
