#pragma once
// The converter run as people run it: the real executable in a folder, its status and
// both outputs.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <sys/resource.h>

// Limits the tool starts under; 0 leaves that one as it is.
struct ToolLimits {
    rlim_t fileSize = 0;     // bytes of any file it writes (RLIMIT_FSIZE)
    rlim_t addressSpace = 0; // bytes of its memory (RLIMIT_AS)
};

struct ToolRun {
    int status = -1; // -1 when it did not end normally in time
    QString out;
    QString err;

    static ToolRun of(const QStringList& args, const QString& folder, ToolLimits limits = {})
    {
        QProcess process;
        process.setChildProcessModifier([limits] {
            limit(RLIMIT_FSIZE, limits.fileSize);
            limit(RLIMIT_AS, limits.addressSpace);
        });
        process.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(RUVANO_DATA_TOOL), args);
        if (!process.waitForFinished(60000))
            return {};
        return ToolRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                       QString::fromUtf8(process.readAllStandardOutput()),
                       QString::fromUtf8(process.readAllStandardError())};
    }

private:
    static void limit(int resource, rlim_t bytes)
    {
        if (bytes == 0)
            return;
        rlimit current{};
        ::getrlimit(resource, &current);
        current.rlim_cur = bytes;
        ::setrlimit(resource, &current);
    }
};
