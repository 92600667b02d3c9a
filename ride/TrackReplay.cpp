/*
 * Plays fixes by mapping clock time to recorded time through a pair of bases. start sets the pair,
 * playDue reports what is due, and schedule arms the single-shot timer for the next fix. stop and
 * setSpeed move the bases first, so time already played keeps its old speed.
 */
#include "ride/TrackReplay.h"

#include "base/Clock.h"

#include <cmath>

TrackReplay::TrackReplay(Clock& clock, Fixes fixes, QObject* parent)
    : PositionSource(parent), m_clock(clock), m_fixes(std::move(fixes)), m_timer(new ClockTimer(clock, this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &TrackReplay::playDue);
}

qint64 TrackReplay::trackTime() const
{
    if (m_trackBase < 0)
        return -1;
    if (!m_running)
        return m_trackBase;
    // At speed 4, 500 ms on the clock move the track on by 2000 ms.
    return m_trackBase + qint64(std::llround((m_clock.now() - m_clockBase) * m_speed));
}

void TrackReplay::rebase()
{
    // Must come before m_clockBase moves, or the time since the last base is lost.
    m_trackBase = trackTime();
    m_clockBase = m_clock.now();
}

void TrackReplay::start()
{
    if (m_running)
        return;
    if (m_next >= m_fixes.size()) {
        emit finished();
        return;
    }
    if (m_trackBase < 0)
        m_trackBase = m_fixes.front().time;
    m_clockBase = m_clock.now();
    m_running = true;
    playDue();
}

void TrackReplay::stop()
{
    if (!m_running)
        return;
    rebase();
    m_running = false;
    m_timer->stop();
}

void TrackReplay::setSpeed(double speed)
{
    // Written as a negation so that NaN is refused too.
    if (!(speed > 0) || !std::isfinite(speed))
        return;
    if (m_running)
        rebase();
    m_speed = speed;
    if (m_running)
        schedule();
}

void TrackReplay::schedule()
{
    if (m_next >= m_fixes.size())
        return;
    // 1000 ms of track at speed 4 is a 250 ms wait; a fix already due gives 0.
    const double ahead = (m_fixes[m_next].time - trackTime()) / m_speed;
    m_timer->start(qint64(std::ceil(std::max(0.0, ahead))));
}

void TrackReplay::playDue()
{
    if (!m_running)
        return;
    const qint64 now = trackTime();
    // Fixes that fell due while the thread was busy are all reported, in order: a stop
    // passed between two of them is still seen.
    while (m_running && m_next < m_fixes.size() && m_fixes[m_next].time <= now) {
        // Advances m_next before emitting, so a slot that stops and restarts the replay does not
        // get this fix twice.
        const Fix fix = m_fixes[m_next++];
        if (fix.valid)
            emit fixed(fix);
        else
            emit lost(QStringLiteral("記録ファイルの測位が途切れています。"));
    }
    if (m_next >= m_fixes.size()) {
        m_running = false;
        m_trackBase = now;
        emit finished();
        return;
    }
    schedule();
}
