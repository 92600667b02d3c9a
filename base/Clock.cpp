#include "base/Clock.h"

#include <QTimer>
#include <algorithm>
#include <limits>

Clock::Clock(Mode mode, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
    , m_start(QDateTime::currentDateTime())
{
    m_steady.start();
}

Clock::~Clock()
{
    for (auto& [due, timer] : m_due)
        timer->m_scheduled = false;
}

qint64 Clock::now() const
{
    return isDriven() ? m_driven : m_steady.elapsed();
}

QDateTime Clock::currentDateTime() const
{
    return isDriven() ? m_start.addMSecs(m_driven) : QDateTime::currentDateTime();
}

void Clock::setStartDateTime(const QDateTime& start)
{
    m_start = start;
}

void Clock::advance(qint64 ms)
{
    advanceTo(m_driven + std::max<qint64>(ms, 0));
}

void Clock::advanceTo(qint64 time)
{
    if (!isDriven())
        return;
    // A timer fired on the way may itself advance the clock (a wait that moves the time
    // on) or start timers; the time only ever moves forward.
    while (!m_due.empty() && m_due.begin()->first <= time) {
        const auto first = m_due.begin();
        ClockTimer* timer = first->second;
        m_driven = std::max(m_driven, first->first);
        m_due.erase(first);
        timer->m_scheduled = false;
        timer->fire();
    }
    m_driven = std::max(m_driven, time);
    emit advanced(m_driven);
}

Clock::DueList::iterator Clock::schedule(qint64 due, ClockTimer* timer)
{
    return m_due.emplace(due, timer);
}

void Clock::unschedule(DueList::iterator entry)
{
    m_due.erase(entry);
}

ClockTimer::ClockTimer(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(&clock)
{
    if (clock.isDriven())
        return;
    m_real = new QTimer(this);
    m_real->setTimerType(Qt::PreciseTimer);
    connect(m_real, &QTimer::timeout, this, &ClockTimer::fire);
}

ClockTimer::~ClockTimer()
{
    stop();
}

void ClockTimer::start(qint64 ms)
{
    stop();
    m_interval = std::max<qint64>(ms, 0);
    if (m_real) {
        m_real->setSingleShot(m_singleShot);
        m_real->start(int(std::min<qint64>(m_interval, std::numeric_limits<int>::max())));
        return;
    }
    if (!m_clock)
        return;
    m_due = m_clock->now() + m_interval;
    m_entry = m_clock->schedule(m_due, this);
    m_scheduled = true;
}

void ClockTimer::stop()
{
    if (m_real) {
        m_real->stop();
        return;
    }
    if (m_scheduled && m_clock)
        m_clock->unschedule(m_entry);
    m_scheduled = false;
}

bool ClockTimer::isActive() const
{
    return m_real ? m_real->isActive() : m_scheduled;
}

qint64 ClockTimer::remainingTime() const
{
    if (m_real)
        return m_real->remainingTime();
    if (!m_scheduled || !m_clock)
        return -1;
    return std::max<qint64>(m_due - m_clock->now(), 0);
}

void ClockTimer::fire()
{
    // A repeating timer on a driven clock is due again one interval after this time,
    // at least a millisecond on, so that one advance cannot fire it without end.
    if (!m_real && !m_singleShot && m_clock) {
        m_due += std::max<qint64>(m_interval, 1);
        m_entry = m_clock->schedule(m_due, this);
        m_scheduled = true;
    }
    emit timeout();
}
