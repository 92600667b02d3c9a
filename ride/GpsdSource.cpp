/*
 * Reads gpsd on a worker thread and reports fixes and losses as signals on the thread this object
 * belongs to. start() creates the worker, watch() connects and retries there, and readReports()
 * loops until the connection goes or m_stopping is set. Host and port stay as constructed, so the
 * atomic flag is the only member both threads use while the worker runs.
 */
#include "ride/GpsdSource.h"

#include <cerrno>
#include <gps.h>

namespace {

// gps_waiting's timeout, microseconds: how soon a stop is noticed.
constexpr int WaitUs = 200'000;

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(gps_errstr(error));
}

} // namespace

GpsdSource::GpsdSource(const QString& host, int port, QObject* parent)
    : PositionSource(parent), m_host(host), m_port(port)
{
}

GpsdSource::~GpsdSource()
{
    // The worker uses this object, so it must have ended before the members go.
    stop();
}

void GpsdSource::start()
{
    if (m_thread)
        return;
    m_stopping = false;
    m_thread.reset(QThread::create([this] { watch(); }));
    m_thread->start();
}

void GpsdSource::stop()
{
    if (!m_thread)
        return;
    m_stopping = true;
    m_thread->wait();
    m_thread.reset();
}

// Runs on the worker thread: connect, read until gpsd goes away, wait, again.
void GpsdSource::watch()
{
    const QByteArray host = m_host.toUtf8();
    const QByteArray port = QByteArray::number(m_port);
    while (!m_stopping) {
        gps_data_t data{};
        if (gps_open(host.constData(), port.constData(), &data) != 0) {
            const QString why = QStringLiteral("gpsd(%1:%2)に接続できません: %3").arg(m_host).arg(m_port).arg(reasonOf(errno));
            // Run from the worker, this queues the call to the object's own thread, so slots do
            // not run on the worker.
            QMetaObject::invokeMethod(this, [this, why] { emit lost(why); });
        } else {
            gps_stream(&data, WATCH_ENABLE | WATCH_JSON, nullptr);
            const bool gone = readReports(&data);
            gps_stream(&data, WATCH_DISABLE, nullptr);
            gps_close(&data);
            if (gone)
                QMetaObject::invokeMethod(this, [this] { emit lost(QStringLiteral("gpsdとの接続が切れました。再接続を待っています。")); });
        }
        // The 2000 ms are slept in slices of 200, so a stop waits for one slice at most.
        for (int waited = 0; waited < RetryMs && !m_stopping; waited += WaitUs / 1000)
            QThread::usleep(WaitUs);
    }
}

// True when the connection was lost, false when asked to stop.
bool GpsdSource::readReports(void* opaque)
{
    auto* data = static_cast<gps_data_t*>(opaque);
    bool hadFix = false;
    while (!m_stopping) {
        if (!gps_waiting(data, WaitUs))
            continue;
        if (gps_read(data, nullptr, 0) < 0)
            return true;
        if (!(data->set & MODE_SET) && !(data->set & LATLON_SET))
            continue;
        const gps_fix_t& f = data->fix;
        // 5 s and 250,000,000 ns become 5250 ms.
        const qint64 time = qint64(f.time.tv_sec) * 1000 + f.time.tv_nsec / 1'000'000;
        const bool valid = f.mode >= MODE_2D && Geo::isPlace(f.latitude, f.longitude);
        if (valid) {
            hadFix = true;
            const Fix fix{time, f.latitude, f.longitude, true};
            QMetaObject::invokeMethod(this, [this, fix] { emit fixed(fix); });
        } else if (hadFix && (data->set & MODE_SET)) {
            // A loss is told once, and only after a fix on this connection; repeated reports
            // without a fix stay silent.
            hadFix = false;
            QMetaObject::invokeMethod(this, [this] { emit lost(QStringLiteral("GPSの測位が途切れました。")); });
        }
    }
    return false;
}
