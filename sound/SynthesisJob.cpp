#include "sound/SynthesisJob.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <unistd.h>

namespace {

constexpr qint64 WavHeaderSize = 44;
constexpr int KillWaitMs = 500;

} // namespace

SynthesisJob::SynthesisJob(Request request, QObject* parent)
    : QObject(parent)
    , m_request(std::move(request))
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_timeout.setSingleShot(true);
    connect(&m_process, &QProcess::finished, this, &SynthesisJob::onProcessFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &SynthesisJob::onProcessError);
    connect(&m_timeout, &QTimer::timeout, this, &SynthesisJob::onTimeout);
}

SynthesisJob::~SynthesisJob()
{
    m_process.disconnect(this);
    killGroup();
    if (m_process.state() != QProcess::NotRunning)
        m_process.waitForFinished(KillWaitMs);
}

// A process id is not given out again while a group of that id has members, so the
// group of the synthesiser is still its own when children are left in it.
void SynthesisJob::killGroup()
{
    if (m_group > 0)
        ::kill(pid_t(-m_group), SIGKILL);
    m_group = 0;
    if (m_process.state() != QProcess::NotRunning)
        m_process.kill();
}

void SynthesisJob::start()
{
    if (!writeTextFile()) {
        finish(false);
        return;
    }
    QFile::remove(m_request.wavFile);
    QStringList arguments = m_request.arguments;
    arguments << QStringLiteral("-ow") << m_request.wavFile << m_request.textFile;
    m_timeout.start(m_request.timeoutMs);
    m_process.start(m_request.program, arguments);
    // Known as soon as the process is forked, before its start is reported. The group is
    // also set from here, so that it exists even before the child has run far enough.
    m_group = m_process.processId();
    if (m_group > 0)
        ::setpgid(pid_t(m_group), pid_t(m_group));
}

// The synthesiser reads one line, so line breaks inside the text become blanks.
bool SynthesisJob::writeTextFile() const
{
    QFile file(m_request.textFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QString line = m_request.text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray bytes = line.toUtf8() + '\n';
    return file.write(bytes) == bytes.size();
}

void SynthesisJob::onProcessFinished(int exitCode, QProcess::ExitStatus status)
{
    const bool ok = status == QProcess::NormalExit && exitCode == 0
                    && QFileInfo(m_request.wavFile).size() > WavHeaderSize;
    killGroup();
    finish(ok);
}

void SynthesisJob::onProcessError(QProcess::ProcessError error)
{
    if (error == QProcess::FailedToStart)
        finish(false);
}

void SynthesisJob::onTimeout()
{
    m_process.disconnect(this);
    killGroup();
    finish(false);
}

void SynthesisJob::finish(bool ok)
{
    if (m_done)
        return;
    m_done = true;
    m_timeout.stop();
    QFile::remove(m_request.textFile);
    if (!ok)
        QFile::remove(m_request.wavFile);
    emit finished(ok);
}
