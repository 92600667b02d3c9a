// Time from starting the real program until both of its windows are shown, measured
// from outside: the program is started under the X server and the windows are looked
// for until both are mapped.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 10;
constexpr double TargetMs = 400.0;
constexpr int TimeoutMs = 10000;
const QString Windows = QStringLiteral("^(集中操作盤|ルヴァノ - 型番:.*)$");

int countShown()
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", Windows});
    search.waitForFinished();
    const QByteArray out = search.readAllStandardOutput().trimmed();
    return out.isEmpty() ? 0 : int(out.count('\n')) + 1;
}

// Milliseconds until both windows are mapped, or -1.
double oneRun(const QString& program, const QString& folder)
{
    QProcess ruvano;
    ruvano.setWorkingDirectory(folder);
    QElapsedTimer clock;
    clock.start();
    ruvano.start(program, {});
    double shown = -1;
    while (clock.elapsed() < TimeoutMs) {
        if (countShown() >= 2) {
            shown = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::msleep(2);
    }
    ruvano.kill();
    ruvano.waitForFinished();
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ruvano"));
    QTemporaryDir folder;
    std::vector<double> ms;
    for (int i = 0; i < Runs; ++i) {
        const double t = oneRun(program, folder.path());
        if (t < 0) {
            std::printf("start-up: the windows did not appear within %d ms\n", TimeoutMs);
            return 1;
        }
        ms.push_back(t);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("start-up to both windows shown over %d runs: median %.0f ms, slowest %.0f ms "
                "(target: under %.0f ms; includes about one window search, a few ms) %s\n",
                Runs, median, ms.back(), TargetMs, median < TargetMs ? "OK" : "ABOVE TARGET");
    return 0;
}
