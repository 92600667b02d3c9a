// A fourteen-cell stop name scrolling for ten seconds at the default speed in a real
// window: how much of one core the strip costs, and how fast its canvas really moves.
#include "StripBench.h"
#include "base/Fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

constexpr int RunMs = 10000;
constexpr int SampleMs = 250;
constexpr double TargetCpuPercent = 3.0;
constexpr double FrameMs = 16.7;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();

    using namespace StripBench;
    QWidget window;
    ChimeiCtl_A* strip = showStrip(window);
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
