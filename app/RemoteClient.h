#pragma once
// The sending side of `ruvano --send COMMAND`: one connection, one command line, one
// reply line. Needs no window system.
#include <QString>
#include <QStringList>

namespace RemoteClient {

enum class Status { Done, Refused, NoProgram, NoAnswer };
struct Result {
    Status status = Status::NoAnswer;
    QString text;  // the reply's text, or why there was none
};

// How long a reply may take: a route setting alone waits three seconds for its lamp test.
inline constexpr int ReplyTimeoutMs = 15000;

Result send(const QString& socketPath, const QString& command, int timeoutMs = ReplyTimeoutMs);

// The index of "--send" in the arguments, or -1.
int sendOption(int argc, char** argv);
// Sends the words after "--send" to the program of this settings folder, prints the
// reply (text on standard output, a refusal on standard error) and returns the exit
// code: 0 done, 1 refused or unanswered, 2 no program running.
int sendFromCommandLine(const QStringList& arguments);

} // namespace RemoteClient
