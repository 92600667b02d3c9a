/*
 * Starts the renderer as a child process and waits in a local event loop, which keeps the windows
 * responsive. The child's error output moves the progress dialog, cancelling sends the child
 * SIGINT, and once it has ended the exit status, exit code and last line choose the closing
 * message.
 */
#include "app/RenderJob.h"

#include "base/ProgramInfo.h"
#include "base/widgets/MessageBox.h"

#include <QEventLoop>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <csignal>

namespace {

// 128 plus 2, the number of SIGINT, as shells report a program ended by Ctrl+C.
constexpr int Interrupted = 130;

// "行 3/12" of the progress line.
void follow(QProgressDialog& dialog, const QString& line)
{
    static const QRegularExpression rows(QStringLiteral("行 (\\d+)/(\\d+)"));
    const QRegularExpressionMatch match = rows.match(line);
    // "行 3/12" sets the maximum to 12, then the value to 3. A total of 0 is skipped, since a range
    // of 0 to 0 would turn the bar back into a busy indicator.
    if (match.hasMatch() && match.captured(2).toInt() > 0) {
        dialog.setMaximum(match.captured(2).toInt());
        dialog.setValue(match.captured(1).toInt());
    }
    dialog.setLabelText(line);
}

} // namespace

namespace RenderJob {

void run(const RenderOptions& options, QWidget* parent)
{
    QProgressDialog dialog(QStringLiteral("動画を書き出しています..."), QStringLiteral("キャンセル"), 0, 0, parent);
    dialog.setWindowTitle(QStringLiteral("動画に書き出す"));
    dialog.setObjectName(QStringLiteral("RenderProgress"));
    dialog.setWindowModality(Qt::WindowModal);
    // Otherwise the dialog would reset and hide itself when the last row is reached, while the
    // child may still be running.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    QProcess child;
    QString lastLine;
    QObject::connect(&child, &QProcess::readyReadStandardError, &dialog, [&] {
        // One read can bring several lines; each is followed in turn, and the last one is kept for
        // the failure message.
        const QStringList lines = QString::fromLocal8Bit(child.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            lastLine = line;
            follow(dialog, line);
        }
    });
    QObject::connect(&dialog, &QProgressDialog::canceled, &child, [&child] {
        // Without a running child processId() is 0, and kill with 0 would signal this program's
        // own process group.
        if (child.state() == QProcess::Running)
            ::kill(pid_t(child.processId()), SIGINT);
    });
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        // finished is not emitted for a child that never started, so the loop needs this second
        // way out.
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    child.start(ProgramInfo::renderProgramPath(), options.arguments());
    dialog.show();
    // A failed start may be reported inside start() already. quit() has no effect before exec(),
    // so entering the loop then would wait forever.
    if (child.state() != QProcess::NotRunning || child.error() != QProcess::FailedToStart)
        loop.exec();
    dialog.hide();
    const bool done = child.exitStatus() == QProcess::NormalExit;
    if (done && child.exitCode() == 0)
        MessageBox::show(parent, QStringLiteral("動画を書き出しました。\n%1").arg(options.output), MessageBox::Buttons::Ok,
                         MessageBox::Icon::Information);
    else if (done && child.exitCode() == Interrupted)
        MessageBox::show(parent, QStringLiteral("中断しました。ここまでの動画を書き出しました。\n%1").arg(options.output),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Information);
    else
        MessageBox::show(parent, QStringLiteral("動画を書き出せませんでした。\n%1").arg(lastLine.isEmpty() ? child.errorString() : lastLine),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Error);
}

} // namespace RenderJob
