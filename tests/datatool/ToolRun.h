#pragma once
// The converter run as people run it: the real executable in a folder, its status and
// both outputs.
#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun {
    int status = -1; // -1 when it did not end normally in time
    QString out;
    QString err;

    static ToolRun of(const QStringList& args, const QString& folder)
    {
        QProcess process;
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
};
