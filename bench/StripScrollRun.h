#pragma once
// The strip scroll benchmark, at the screen's scale: a fourteen-cell stop name scrolling
// at the default speed in a real window, in slices that alternate with slices of the
// same window and name standing still. The limit of the scroll's CPU is the still
// window's plus the allowance of 1.5 % of a core. Also how fast the canvas really moves
// against the set rate, and what drawing the new name costs (its LEDs when the screen
// scales).
#include "BenchRatio.h"
#include "StripBench.h"
#include "base/widgets/Fonts.h"
#include "stopname/DotLeds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <limits>
#include <vector>

namespace StripScrollRun {

constexpr double AllowancePercent = 1.5;
constexpr double TargetCpuPercent = 3.0;
constexpr int SampleMs = 20;

inline void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

inline int run(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    const bool quick = Bench::quick(argc, argv);
    const int slices = quick ? 1 : 3;
    const int sliceMs = quick ? 1500 : 5000;

    using namespace StripBench;
    QWidget window;
    ChimeiCtl_A* strip = showStrip(window);
    runEvents(500);   // the window is up and painted

    // A new name's dots are drawn once: the cells at SetChimei, the LEDs (on a scaling
    // screen) at its first paint.
    const double drawMs = Bench::timeMs([&] { strip->SetChimei(LongName); });
    const qreal ratio = strip->devicePixelRatioF();
    const double ledsMs = ratio > 1 ? Bench::timeMs([&] {
        DotLeds::render(strip->canvas(), toQColor(strip->BackColor()), ratio);
    }) : 0.0;
    QElapsedTimer wall;
    wall.start();
    std::vector<Sample> samples;
    QTimer sampler;
    sampler.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { samples.push_back({wall.elapsed() / 1000.0, double(strip->canvasTop())}); });
    sampler.start(SampleMs);

    const auto cpuPercentOver = [&](int ms) {
        const double cpu = cpuSeconds();
        QElapsedTimer slice;
        slice.start();
        runEvents(ms);
        return 100.0 * (cpuSeconds() - cpu) / (double(slice.nsecsElapsed()) / 1e9);
    };
    std::vector<double> scrolling, still, rates;
    for (int i = 0; i < slices; ++i) {
        // Still: the name waits at the top for longer than the slice.
        strip->setScrollStartWait(std::numeric_limits<std::int32_t>::max());
        strip->SetChimei(LongName);
        still.push_back(cpuPercentOver(sliceMs));

        // Scrolling from the top at once.
        samples.clear();
        strip->setScrollStartWait(0);
        scrolling.push_back(cpuPercentOver(sliceMs));
        rates.push_back(-slope(samples));
    }

    const Bench::Stats work = Bench::statsOf(scrolling);
    const Bench::Stats limit = Bench::statsOf(still);
    const Bench::Stats rate = Bench::statsOf(rates);
    const double rateError = 100.0 * (rate.median - TargetPixelsPerSecond) / TargetPixelsPerSecond;

    std::printf("strip scroll at ratio %.1f, 14 cells, speed %d, %d slices of %.1f s each way\n",
                ratio, int(strip->Speed()), slices, sliceMs / 1000.0);
    std::printf("  the run's first SetChimei (the faces read once): %.2f ms\n", drawMs);
    if (ratio > 1)
        std::printf("  LEDs of a new name drawn: %.2f ms\n", ledsMs);
    std::printf("  scrolling: %.2f %% of one core (target < %.1f %%): %s\n", work.median, TargetCpuPercent,
                work.median < TargetCpuPercent ? "met" : "MISSED");
    std::printf("  canvas top moved %.2f px/s, %+.2f %% (target %.1f px/s within %.1f %%): %s\n", rate.median,
                rateError, TargetPixelsPerSecond, TargetRateTolerancePercent,
                qAbs(rateError) <= TargetRateTolerancePercent ? "met" : "MISSED");
    const double ratioToLimit = work.median / (limit.median + AllowancePercent);
    std::printf("scrolling CPU against the still window's plus %.1f %% of a core\n", AllowancePercent);
    Bench::printStats("scrolling", work, "% core");
    Bench::printStats("still", limit, "% core");
    std::printf("  ratio %.2f x (target <= 1.00 x): %s\n", ratioToLimit, ratioToLimit <= 1.0 ? "met" : "MISSED");
    return ratioToLimit <= 1.0 ? 0 : 1;
}

} // namespace StripScrollRun
