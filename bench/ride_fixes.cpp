// A ride on a 10 Hz fix stream from a real gpsd (gpsfake playing a made ride over six
// stops, standing with the receiver's noise at each): what the stream costs, and how
// soon after the fix that leaves a stop the step is pressed.
//
// Cost: the process's CPU time while the ride runs, with the 自動運行 window open and
// following every fix, per second of wall time; the limit beside it is a core-second,
// the CPU time a busy loop of this process gets per second of wall time in the same
// run. Latency: a second gpsd client in the process notes when each fix arrives; the
// same position rule over those fixes names the fix that leaves each stop, and the
// ride's press is timed from that fix's arrival.
#include "BenchRatio.h"

#include "base/Clock.h"
#include "ride/AutoRide.h"
#include "ride/PositionRule.h"
#include "ride/RideConsole.h"
#include "ride/RideWindow.h"
#include "routedata/StopsFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <gps.h>
#include <mutex>
#include <thread>

namespace {

using Steady = std::chrono::steady_clock;

constexpr double CostTarget = 0.01;      // of a core
constexpr double LatencyBudgetMs = 200;
constexpr int TimeoutMs = 240'000;

double msSince(Steady::time_point start, Steady::time_point t)
{
    return std::chrono::duration<double, std::milli>(t - start).count();
}

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A console that steps at once and notes when each press came.
class PressTimes : public RideConsole {
public:
    PressTimes(QString fareFile, int rows) : m_fareFile(std::move(fareFile)), m_rows(rows) {}
    bool routeIsSet() const override { return true; }
    int currentRow() const override { return row; }
    int rowCount() const override { return m_rows; }
    QString fareFile() const override { return m_fareFile; }
    QString stopName(int r) const override { return QStringLiteral("停留所%1").arg(r + 1); }
    void step(std::function<void(const QString&)> done) override
    {
        pressed.push_back(Steady::now());
        ++row;
        done({});
    }
    int row = 0;
    std::vector<Steady::time_point> pressed;

private:
    QString m_fareFile;
    int m_rows;
};

// A second gpsd client: every fix as the ride's source takes it, with its arrival.
class Observer {
public:
    struct Arrival {
        Fix fix;
        Steady::time_point at;
    };

    explicit Observer(int port) : m_thread([this, port] { watch(port); }) {}
    ~Observer()
    {
        m_stop = true;
        m_thread.join();
    }
    std::vector<Arrival> arrivals()
    {
        const std::lock_guard lock(m_mutex);
        return m_arrivals;
    }
    // The thread's CPU time, as of the last report it read.
    double cpuSeconds() const { return m_cpu; }

private:
    void watch(int port)
    {
        gps_data_t data{};
        const QByteArray service = QByteArray::number(port);
        while (!m_stop && gps_open("localhost", service.constData(), &data) != 0)
            QThread::msleep(50);
        if (!m_stop) {
            gps_stream(&data, WATCH_ENABLE | WATCH_JSON, nullptr);
            while (!m_stop) {
                if (!gps_waiting(&data, 200'000))
                    continue;
                if (gps_read(&data, nullptr, 0) < 0)
                    break;
                take(data);
                m_cpu = ::cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            }
            gps_close(&data);
        }
        m_cpu = ::cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    }
    void take(const gps_data_t& data)
    {
        if (!(data.set & MODE_SET) && !(data.set & LATLON_SET))
            return;
        const gps_fix_t& f = data.fix;
        if (f.mode < MODE_2D || !Geo::isPlace(f.latitude, f.longitude))
            return;
        const qint64 time = qint64(f.time.tv_sec) * 1000 + f.time.tv_nsec / 1'000'000;
        const std::lock_guard lock(m_mutex);
        m_arrivals.push_back({Fix{time, f.latitude, f.longitude, true}, Steady::now()});
    }

    std::atomic<bool> m_stop = false;
    std::atomic<double> m_cpu = 0;
    std::mutex m_mutex;
    std::vector<Arrival> m_arrivals;
    std::thread m_thread;
};

int freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

StopsFile::Stops stopsOnALine(int count)
{
    StopsFile::Stops stops(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        stops[std::size_t(i)].latitude = 35.68;
        stops[std::size_t(i)].longitude = 139.7 + 0.00165 * i;   // about 150 m apart
    }
    return stops;
}

// The CPU time one thread of this process gets per second of wall time.
double coreShare(double seconds)
{
    const double cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    volatile unsigned spin = 0;
    while (wall.nsecsElapsed() < qint64(seconds * 1e9))
        spin = spin + 1;
    return (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu) / (double(wall.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool quick = Bench::quick(argc, argv);
    const int stopCount = quick ? 3 : 6;
    QTemporaryDir dir;
    const QString fare = dir.filePath(QStringLiteral("1.hy3"));
    const StopsFile::Stops stops = stopsOnALine(stopCount);
    if (StopsFile::writeFor(fare, stops) || QStandardPaths::findExecutable(QStringLiteral("gpsfake")).isEmpty()) {
        std::printf("ride_fixes: gpsfake (gpsd-clients) or a writable folder missing; nothing measured\n");
        return 1;
    }
    const QString log = dir.filePath(QStringLiteral("ride.nmea"));
    const int made = QProcess::execute(QStringLiteral("python3"),
                                       {QStringLiteral(RUVANO_SOURCE_DIR "/tools/make_ride_track.py"),
                                        StopsFile::pathFor(fare), log, QStringLiteral("--rate"), QStringLiteral("10"),
                                        QStringLiteral("--stand"), QStringLiteral("4"), QStringLiteral("--speed"),
                                        QStringLiteral("15")});
    if (made != 0) {
        std::printf("ride_fixes: the track could not be made; nothing measured\n");
        return 1;
    }

    // gpsfake sends a fix's two sentences 50 ms apart: ten fixes a second.
    const int port = freePort();
    QProcess fake;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    fake.setProcessEnvironment(env);
    fake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fake.start(QStringLiteral("gpsfake"), {QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-P"),
                                          QString::number(port), QStringLiteral("-c"), QStringLiteral("0.05"), log});

    // gpsd takes connections before anyone watches: then both clients hear the log's start.
    bool listening = false;
    fake.waitForStarted();
    for (int tries = 0; tries < 100 && !listening && fake.state() == QProcess::Running; ++tries) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        listening = probe.waitForConnected(100);
        if (!listening)
            QThread::msleep(100);
    }
    if (!listening) {
        std::printf("ride_fixes: gpsfake's gpsd did not start; nothing measured\n");
        return 1;
    }

    Clock clock;
    PressTimes console(fare, stopCount);
    AutoRide ride(clock, console);
    RideWindow window(clock, ride, console, dir.filePath(QStringLiteral("ruvano.run.ini")));
    RideSettings settings;
    settings.source = RideSettings::Source::Gpsd;
    settings.gpsdPort = port;
    ride.setSettings(settings);
    window.show();

    auto observer = std::make_unique<Observer>(port);
    const Steady::time_point started = Steady::now();
    const double cpuAtStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    // Until the last stop, the log's end or the time-out, the thread sleeping between events.
    QEventLoop loop;
    QObject::connect(&ride, &AutoRide::changed, &loop, [&] {
        if (ride.state() == AutoRide::State::Finished)
            loop.quit();
    });
    QObject::connect(&fake, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
    ride.start();
    loop.exec();
    const double cpuAll = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuAtStart;
    const double wallRide = msSince(started, Steady::now()) / 1000;
    ride.stop();
    const std::vector<Observer::Arrival> arrivals = observer->arrivals();
    const double observerCpu = observer->cpuSeconds();
    observer.reset();
    // The observer's own thread is not the ride's cost.
    const double cpuRide = std::max(0.0, cpuAll - observerCpu);
    fake.terminate();
    fake.waitForFinished(10'000);
    const double share = coreShare(quick ? 0.3 : 1.0);

    // The fixes that leave a stop, by the same rule as the ride's.
    PositionRule rule(stops);
    std::vector<double> latencies;
    for (const Observer::Arrival& a : arrivals) {
        if (!rule.take(a.fix))
            continue;
        const std::size_t step = latencies.size();
        if (step < console.pressed.size())
            latencies.push_back(msSince(a.at, console.pressed[step]));
    }
    const double fixRate = arrivals.size() / std::max(wallRide, 1e-9);
    std::printf("ride over %d stops on gpsd: %zu fixes in %.1f s (%.1f a second), %d steps (%zu expected)\n",
                stopCount, arrivals.size(), wallRide, fixRate, int(console.pressed.size()), std::size_t(stopCount - 1));
    if (console.pressed.size() != std::size_t(stopCount - 1) || latencies.empty()) {
        std::printf("ride_fixes: the ride did not step once per stop; nothing judged\n");
        return 1;
    }
    const double rideShare = cpuRide / wallRide;
    Bench::Stats cost;
    cost.count = 1;
    cost.median = cost.p99 = cost.fastest = cost.slowest = rideShare * 1000;
    Bench::Stats core;
    core.count = 1;
    core.median = core.p99 = core.fastest = core.slowest = share * 1000;
    std::printf("10 Hz fix stream: %.2f %% of a core\n", 100 * rideShare / share);
    Bench::reportRatio("10 Hz fix stream: CPU ms per second of the ride (window open)", "ride on gpsd", cost,
                       "a core (busy loop)", core, rideShare / share, CostTarget);
    const Bench::Stats latency = Bench::statsOf(latencies);
    Bench::Stats budget;
    budget.count = 1;
    budget.median = budget.p99 = budget.fastest = budget.slowest = LatencyBudgetMs;
    Bench::reportRatio("fix leaving a stop -> the ride's press", "press after the fix", latency, "budget", budget,
                       latency.slowest / LatencyBudgetMs, 1.0);
    return 0;
}
