/*
 * Restarts the running executable with an environment variable holding one test class name; parent
 * and child both read that variable to learn which class the process is for.
 */
#include "ChildRun.h"

#include <QCoreApplication>
#include <QProcess>

namespace ChildRun {

namespace {
const char* const Variable = "RUVANO_RELIABILITY_CHILD";
constexpr int ChildTimeoutMs = 300000;
} // namespace

bool skipsClass(const char* className)
{
    const QByteArray chosen = qgetenv(Variable);
    // Unset or empty means an ordinary run, in which no class is skipped.
    return !chosen.isEmpty() && chosen != className;
}

bool isChildFor(const char* className)
{
    return qgetenv(Variable) == className;
}

int run(const char* className, const QProcessEnvironment& extra, QString* output)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    environment.insert(QString::fromLatin1(Variable), QString::fromLatin1(className));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    const bool ended = child.waitForFinished(ChildTimeoutMs);
    // Read before the timeout check, so a child that hung still hands back what it had printed.
    if (output)
        *output = QString::fromLocal8Bit(child.readAll());
    if (!ended) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

} // namespace ChildRun
