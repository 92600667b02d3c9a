#pragma once
// What the strip benchmarks share: the fourteen-cell stop name they show, the strip in a
// small real window, the process's CPU time, and the rate at which the scrolling canvas
// really moves.
#include "stopname/ChimeiCtl_A.h"

#include <QString>
#include <QWidget>

#include <sys/resource.h>
#include <vector>

namespace StripBench {

inline const QString LongName = QStringLiteral("市役所前駅東口北南西中央病院");
inline constexpr double TargetPixelsPerSecond = 25.0;   // speed 5: 0.025 pixel, 1000 steps a second
inline constexpr double TargetRateTolerancePercent = 2.0;

// The strip at its place on the board's face in a window of the face's size, shown.
inline ChimeiCtl_A* showStrip(QWidget& window)
{
    auto* strip = new ChimeiCtl_A(&window);
    strip->move(32, 25);
    window.resize(100, 250);
    window.show();
    return strip;
}

// User and system time this process has used, in seconds.
inline double cpuSeconds()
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
inline double slope(const std::vector<Sample>& samples)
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

} // namespace StripBench
