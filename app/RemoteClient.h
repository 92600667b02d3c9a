#pragma once
// The sending side of `ruvano --send COMMAND`: one connection, one command line, one
// reply line. Needs no window system.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace RemoteClient {

enum class Status { Done, Refused, NoProgram, NoAnswer };
struct Result {
    Status status = Status::NoAnswer;
    QString text;  // the reply's text, or why there was none
};

// How long a reply may take: a route setting alone waits three seconds for its lamp test.
inline constexpr int ReplyTimeoutMs = 15000;
inline constexpr int MaxReplyTimeoutSeconds = 3600;

Result send(const QString& socketPath, const QString& command, int timeoutMs = ReplyTimeoutMs);

// The command that turns a connection into a feed of events, and the event of its last
// line, sent when the program ends.
inline constexpr char WatchCommand[] = "watch";
inline constexpr char ClosedEvent[] = "closed";
// Follows the program's events: each line goes to onEvent as it comes, until the
// program's last line (Done) or the connection's loss (NoAnswer, with the reason).
Result watch(const QString& socketPath, const std::function<void(const QByteArray& line)>& onEvent);

// How long "--send" waits for the reply: "--timeout SECONDS" (1 to 3600) before
// "--send", else ReplyTimeoutMs; in milliseconds, or nothing with a message for a
// value that is not such a number.
struct ReplyTimeout {
    int ms = ReplyTimeoutMs;
    QString error;
};
ReplyTimeout replyTimeoutOf(const QStringList& arguments);

// The index of "--send" in the arguments, or -1.
int sendOption(int argc, char** argv);
// Sends the words after "--send" to the program of this settings folder, prints the
// reply (text on standard output, a refusal on standard error) and returns the exit
// code: 0 done, 1 refused or unanswered within the reply timeout, 2 no program running
// or a bad --timeout. "watch" prints the
// events, one line each, until the program ends (0) or is lost (1).
int sendFromCommandLine(const QStringList& arguments);

} // namespace RemoteClient
