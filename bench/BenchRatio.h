#pragma once
// Shared by the benchmark programs. A benchmark measures a piece of work and, beside it
// in the same run and alternating with it, the limit of the same work (the least that
// doing it can cost on this machine). The ratio of the two is what it judges, since
// absolute times on a shared machine move by a factor of two from run to run.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace Bench {

struct Stats {
    int count = 0;
    double median = 0;
    double p99 = 0;
    double fastest = 0;
    double slowest = 0;
};

inline Stats statsOf(std::vector<double> samples)
{
    Stats s;
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    s.count = int(samples.size());
    s.median = samples[samples.size() / 2];
    s.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    s.fastest = samples.front();
    s.slowest = samples.back();
    return s;
}

// Milliseconds that one call of f takes.
inline double timeMs(const std::function<void()>& f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Series {
    std::vector<double> work;
    std::vector<double> limit;
};

// Runs the work and its limit alternately, rounds times each. Each function returns the
// milliseconds of one run, so that it can time only its own part.
inline Series alternate(int rounds, const std::function<double()>& work, const std::function<double()>& limit)
{
    Series series;
    for (int r = 0; r < rounds; ++r) {
        series.work.push_back(work());
        series.limit.push_back(limit());
    }
    return series;
}

// "--quick" on the command line: a run of a few seconds.
inline bool quick(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quick") == 0)
            return true;
    return false;
}

inline void printStats(const char* label, const Stats& s, const char* unit = "ms")
{
    std::printf("  %-28s median %.4f %s, p99 %.4f %s, spread %.4f-%.4f %s (%d runs)\n", label, s.median, unit,
                s.p99, unit, s.fastest, s.slowest, unit, s.count);
}

// Prints the work and its limit, then the ratio last with its target; true when met.
inline bool reportRatio(const char* name, const char* workLabel, const Stats& work, const char* limitLabel,
                        const Stats& limit, double ratio, double target)
{
    std::printf("%s\n", name);
    printStats(workLabel, work);
    printStats(limitLabel, limit);
    const bool met = ratio <= target;
    std::printf("  ratio %.2f x (target <= %.2f x): %s\n", ratio, target, met ? "met" : "MISSED");
    return met;
}

} // namespace Bench
