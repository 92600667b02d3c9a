/*
 * Sends one command line to the running program over its local socket and turns the answer into
 * printed text and an exit code. sendFromCommandLine checks the arguments and then calls send or
 * watch. Both begin with exchange, which connects, writes the line and parses the first reply
 * line; watch then keeps that connection and reads event lines from it. The socket is driven by
 * blocking waits, so no event loop is needed.
 */
#include "app/RemoteClient.h"

#include "app/RemoteServer.h"
#include "app/SingleInstance.h"
#include "base/FileLock.h"
#include "base/ProgramInfo.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <cstring>

namespace RemoteClient {

namespace {

constexpr int StartingWaitMs = 10000;
constexpr int RetryMs = 50;
const QString SendOption = QStringLiteral("--send");

// A held lock with no socket yet is a program still starting; give it a moment.
bool programIsStarting()
{
    FileLock lock(SingleInstance::lockPath());
    return lock.tryLock() == FileLock::Result::Held;
}

bool connectToProgram(QLocalSocket& connection, const QString& socketPath)
{
    // One deadline spans all attempts: each wait gets only what is left of the ten seconds, and
    // the retries end early once the lock is no longer held.
    const QDeadlineTimer deadline(StartingWaitMs);
    for (;;) {
        connection.connectToServer(socketPath);
        if (connection.waitForConnected(int(deadline.remainingTime())))
            return true;
        if (deadline.hasExpired() || !programIsStarting())
            return false;
        QThread::msleep(RetryMs);
    }
}

Result parseReply(const QByteArray& reply)
{
    // A reply without a line end, cut off by the timeout or a lost connection, counts as no answer
    // even if it began with "ok". "ok" alone gives Done with an empty text; for "error a b" the
    // text is "a b".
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

// Everything up to the first line end, or what came before the end or the timeout.
QByteArray readReply(QLocalSocket& connection, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // One wait may bring only part of a line, hence the loop. The size check ends it for a peer
    // that sends on and on without a line end.
    while (!connection.canReadLine() && connection.bytesAvailable() <= RemoteServer::MaxLineBytes
           && connection.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    return connection.readLine(RemoteServer::MaxLineBytes + 2);
}

// Connects, sends the command and reads its reply line.
Result exchange(QLocalSocket& connection, const QString& socketPath, const QString& command, int timeoutMs)
{
    if (socketPath.isEmpty() || !connectToProgram(connection, socketPath))
        return {Status::NoProgram, QStringLiteral("起動しているルヴァノがありません。")};
    connection.write(command.toUtf8() + '\n');
    // The write and the reading of the reply each get the full timeout, and connecting has its own
    // limit, so the whole exchange can last longer than timeoutMs.
    if (!connection.waitForBytesWritten(timeoutMs))
        return {Status::NoAnswer, QStringLiteral("ルヴァノから応答がありません。")};
    return parseReply(readReply(connection, timeoutMs));
}

bool isClosingLine(const QByteArray& line)
{
    // A line that is not a JSON object yields an empty event name here, so it passes as an
    // ordinary event and the watching goes on.
    return QJsonDocument::fromJson(line).object().value(QLatin1String("event")).toString()
           == QLatin1String(ClosedEvent);
}

void print(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    // Standard output is buffered when it goes to a pipe or a file; without the flush a reader
    // there would get the events late and in batches.
    std::fflush(stdout);
}

} // namespace

Result send(const QString& socketPath, const QString& command, int timeoutMs)
{
    QLocalSocket connection;
    return exchange(connection, socketPath, command, timeoutMs);
}

Result watch(const QString& socketPath, const std::function<void(const QByteArray& line)>& onEvent)
{
    QLocalSocket connection;
    const Result accepted = exchange(connection, socketPath, QString::fromLatin1(WatchCommand), ReplyTimeoutMs);
    if (accepted.status != Status::Done)
        return accepted;
    for (;;) {
        // Events can arrive together with the accepting reply and already lie in the buffer, so it
        // is emptied before any waiting. The closing line is also handed to onEvent before the
        // return.
        while (connection.canReadLine()) {
            const QByteArray line = connection.readLine();
            onEvent(line);
            if (isClosingLine(line))
                return {Status::Done, {}};
        }
        // There is no time limit, since events may be far apart. A failed wait ends the watch only
        // when no whole line is left, so lines that came just before the disconnection are still
        // delivered.
        if (!connection.waitForReadyRead(-1) && !connection.canReadLine())
            return {Status::NoAnswer, QStringLiteral("ルヴァノとの接続が切れました。")};
    }
}

ReplyTimeout replyTimeoutOf(const QStringList& arguments)
{
    // Words after "--send" belong to the command, so a "--timeout" among them is not read as an
    // option.
    const qsizetype send = arguments.indexOf(SendOption);
    const QStringList before = arguments.mid(0, send < 0 ? arguments.size() : send);
    ReplyTimeout timeout;
    for (qsizetype i = 1; i < before.size(); ++i) {
        QString value;
        // The value is the next word and is skipped by the loop. If there is none, the empty text
        // fails the number check below and gives the message.
        if (before[i] == QLatin1String("--timeout"))
            value = i + 1 < before.size() ? before[++i] : QString();
        else if (before[i].startsWith(QLatin1String("--timeout=")))
            value = before[i].mid(10);
        else
            continue;
        bool ok = false;
        const int seconds = value.toInt(&ok);
        if (!ok || seconds < 1 || seconds > MaxReplyTimeoutSeconds)
            return {timeout.ms, QStringLiteral("--timeout には 1 から %1 までの秒数を指定してください：%2")
                                    .arg(MaxReplyTimeoutSeconds).arg(value)};
        // A later "--timeout" replaces an earlier one. "--timeout=30" leaves "30" after its ten
        // leading characters and gives 30000 ms; the largest value, 3600 s, gives 3600000 and fits
        // an int.
        timeout.ms = seconds * 1000;
    }
    return timeout;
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
    // Expects "--send" to be among the arguments. Simplifying also turns line ends inside an
    // argument into spaces, so the command stays one line on the socket.
    const QString command = arguments.mid(at + 1).join(QLatin1Char(' ')).simplified();
    const QString name = ProgramInfo::programName();
    if (command.isEmpty()) {
        err << name << ": --send の後にコマンドを指定してください（例: " << name << " --send next）。" << Qt::endl;
        return 1;
    }
    const ReplyTimeout timeout = replyTimeoutOf(arguments);
    if (!timeout.error.isEmpty()) {
        err << name << ": " << timeout.error << Qt::endl;
        return 2;
    }
    // Only the bare word "watch" opens the feed. The timeout is checked in that case too, but
    // watch waits ReplyTimeoutMs for its acceptance.
    const Result result = command == QLatin1String(WatchCommand) ? watch(SingleInstance::socketPath(), print)
                                                                 : send(SingleInstance::socketPath(), command, timeout.ms);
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
