#pragma once
// A second user of the machine for tests of what another local user can do: commands
// run under a user and group id that no account has, with no supplementary groups.
// Only root can act as them; tests skip otherwise.
#include <QProcess>
#include <QStringList>
#include <sys/types.h>
#include <unistd.h>

namespace OtherUser {

inline constexpr uid_t Id = 4242;

// Runs program with arguments as that user; true when it ended with status 0.
inline bool run(const QString& program, const QStringList& arguments)
{
    const QString id = QString::number(Id);
    return QProcess::execute(QStringLiteral("setpriv"),
                             QStringList{QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                                         QStringLiteral("--clear-groups"), QStringLiteral("--"), program}
                                 + arguments)
           == 0;
}

// Whether commands can run as that user here: root, and not confined where that user
// id does not exist (a user namespace that maps root alone).
inline bool available()
{
    return ::geteuid() == 0 && run(QStringLiteral("true"), {});
}

} // namespace OtherUser
