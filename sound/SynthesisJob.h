#pragma once
// One run of the synthesiser: a text in, a WAVE file out. The process is started with an
// argument list (never through a shell) in a process group of its own, watched by a
// timeout; when it hangs, and when the job ends, the whole group is killed, so no child
// the synthesiser started outlives it.
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

class SynthesisJob : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString program;        // the synthesiser's executable
        QStringList arguments;  // options before the output and input files
        QString text;
        QString textFile;       // where the text is written for the synthesiser
        QString wavFile;        // where the synthesiser writes its output
        int timeoutMs = 10000;
    };

    explicit SynthesisJob(Request request, QObject* parent = nullptr);
    ~SynthesisJob() override;

    // Starts the run; finished() follows, also when starting fails.
    void start();
    const Request& request() const { return m_request; }
    bool isDone() const { return m_done; }

signals:
    // ok: the WAVE file was written and holds audio.
    void finished(bool ok);

private:
    bool writeTextFile() const;
    void onProcessFinished(int exitCode, QProcess::ExitStatus status);
    void onProcessError(QProcess::ProcessError error);
    void onTimeout();
    void finish(bool ok);
    void killGroup();

    Request m_request;
    QProcess m_process;
    QTimer m_timeout;
    bool m_done = false;
    qint64 m_group = 0;  // the process group (the synthesiser's process id), 0 before start
};
