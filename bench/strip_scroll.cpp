// A fourteen-cell stop name scrolling for ten seconds at the default speed in a real
// window: how much of one core the strip costs, and how fast its canvas really moves.
#include "base/Fonts.h"
#include "stopname/ChimeiCtl_A.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int RunMs = 10000;
constexpr int SampleMs = 250;
constexpr double TargetCpuPercent = 3.0;
constexpr double TargetPixelsPerSecond = 25.0;   // speed 5: 0.025 pixel, 1000 steps a second
constexpr double TargetRateTolerancePercent = 2.0;
constexpr double FrameMs = 16.7;
const QString LongName = QStringLiteral("市役所前駅東口北南西中央病院");

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Sample {
    double seconds;
    double top;
};

// Least-squares slope of the canvas top over time, in pixels per second.
double slope(const std::vector<Sample>& samples)
{
    double st = 0, sy = 0, stt = 0, sty = 0;
    for (const Sample& s : samples) {
        st += s.seconds;
        sy += s.top;
        stt += s.seconds * s.seconds;
        sty += s.seconds * s.top;
    }
    const double n = double(samples.size());
    return (n * sty - st * sy) / (n * stt - st * st);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();

    QWidget window;
    auto* strip = new ChimeiCtl_A(&window);
    strip->move(32, 25);
    window.resize(100, 250);
    window.show();
    // The stand-still before the pass is left out of the rate: the name moves at once.
    strip->setScrollStartWait(0);

    QElapsedTimer wall;
    double cpuStart = 0;
    std::vector<Sample> samples;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        samples.push_back({wall.elapsed() / 1000.0, double(strip->canvasTop())});
    });

    double drawMs = 0;
    QTimer::singleShot(500, [&] {   // once the window is up and painted
        QElapsedTimer draw;
        draw.start();
        strip->SetChimei(LongName);
        drawMs = draw.nsecsElapsed() / 1e6;
        wall.start();
        cpuStart = cpuSeconds();
        sampler.start(SampleMs);
        QTimer::singleShot(RunMs, Qt::PreciseTimer, &app, &QApplication::quit);
    });
    app.exec();

    const double wallSeconds = wall.elapsed() / 1000.0;
    const double cpuPercent = 100.0 * (cpuSeconds() - cpuStart) / wallSeconds;
    const double rate = -slope(samples);
    const double rateError = 100.0 * (rate - TargetPixelsPerSecond) / TargetPixelsPerSecond;

    std::printf("strip scroll, 14 cells, speed %d, start wait set to 0, %.1f s in a real window\n",
                int(strip->Speed()), wallSeconds);
    std::printf("  SetChimei of the name: %.2f ms (target < %.1f ms, one frame)\n", drawMs, FrameMs);
    std::printf("  CPU time / wall time: %.2f %% of one core (target < %.1f %%)\n", cpuPercent,
                TargetCpuPercent);
    std::printf("  canvas top moved %.2f px/s, %+.2f %% (target %.1f px/s within %.1f %%)\n", rate,
                rateError, TargetPixelsPerSecond, TargetRateTolerancePercent);
    return 0;
}
