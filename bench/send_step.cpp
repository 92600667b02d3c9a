// Time from starting `ruvano --send next` until the board's cells have repainted with
// the next stop. The board runs in this process behind the channel the real program
// opens; the command comes from the real program started as a separate process, as a
// key binding or a control deck would start it. The limit beside it, alternating: a
// bare Qt Core program (limit_core_start) started the same way until it has ended,
// then the same step by a click on "データ送り" until the cells repainted.
#include "BenchRatio.h"

#include "app/RemoteChannel.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "base/widgets/Fonts.h"
#include "base/widgets/MessageBox.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "route/ConsoleButton.h"
#include "route/RouteSetting.h"
#include "route/frmCtl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr double TargetMedianMs = 10.0;
constexpr double TargetRatio = 1.5;

// The time of the latest paint of any fare cell, on one clock with the measurements.
class PaintClock : public QObject {
public:
    explicit PaintClock(Form1& board)
    {
        m_clock.start();
        for (int k = 1; k <= 40; ++k)
            board.Degit(std::size_t(k))->installEventFilter(this);
    }
    double now() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    double lastPaint() const { return m_lastPaint; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_lastPaint = now();
        return false;
    }

private:
    QElapsedTimer m_clock;
    double m_lastPaint = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // The channel and the client meet in a runtime folder of this run only.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QApplication app(argc, argv);
    Fonts::registerFaces();
    MessageBox::setRecorder([](const MessageBox::Shown&) { return MessageBox::Answer::Ok; });
    const int rounds = Bench::quick(argc, argv) ? 15 : 100;

    const QString bin = QCoreApplication::applicationDirPath();
    const QString program = QDir(bin).filePath(QStringLiteral("ruvano"));
    QTemporaryDir settings;
    Startup board(settings.filePath(QStringLiteral("bench.in4")));
    const QString samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");
    board.settings().Text2 = {samples, samples};
    RemoteChannel channel(board.console(), board.board());
    if (!channel.open(SingleInstance::socketPathFor(QDir(bin).filePath(QStringLiteral("ruvano.in4"))))) {
        std::printf("send_step: the channel could not be opened\n");
        return 1;
    }
    frmCtl& console = board.console();
    // Route 12 from section 1 on the keypad, lamp test included.
    for (const int key : {RouteSetting::RouteKey, 1, 2, RouteSetting::SectionKey, 1})
        console.CommandButton1[std::size_t(key)]->click();
    console.Command1[1]->click();
    if (!console.Command2[1]->isEnabled()) {
        std::printf("send_step: the sample route could not be set\n");
        return 1;
    }
    PaintClock clock(board.board());

    const auto sendNext = [&] {
        const double start = clock.now();
        QProcess send;
        send.start(program, {QStringLiteral("--send"), QStringLiteral("next")});
        while (send.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double took = clock.lastPaint() - start;
        console.Command2[0]->click();
        if (send.exitCode() != 0)
            std::printf("send_step: %s", send.readAllStandardError().constData());
        return took;
    };
    const QString bare = QDir(bin).filePath(QStringLiteral("limit_core_start"));
    const auto startAndClick = [&] {
        const double start = clock.now();
        QProcess started;
        started.start(bare, {});
        while (started.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        console.Command2[1]->click();
        QCoreApplication::processEvents();
        const double took = clock.lastPaint() - start;
        console.Command2[0]->click();
        return took;
    };
    const Bench::Series series = Bench::alternate(rounds, sendNext, startAndClick);
    const Bench::Stats sent = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);
    std::printf("ruvano --send next: median %.2f ms (target: under %.0f ms) %s\n", sent.median, TargetMedianMs,
                sent.median < TargetMedianMs ? "met" : "MISSED");
    Bench::reportRatio("remote step against a bare Qt Core program's start and a click on データ送り",
                       "ruvano --send next", sent, "bare start, then the click", limit, sent.median / limit.median,
                       TargetRatio);
    MessageBox::setRecorder({});
    return 0;
}
