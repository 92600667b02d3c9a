/*
 * Steps the console at a fixed pause. The single-shot timer is started again only when a step
 * reports that it has finished, so steps can't overlap however long one takes.
 */
#include "render/EveryStepper.h"

#include "base/Clock.h"
#include "render/RenderConsole.h"

#include <cmath>

EveryStepper::EveryStepper(Clock& clock, RenderConsole& console, double seconds)
    : m_console(console), m_timer(new ClockTimer(clock, this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(std::llround(seconds * 1000));
    connect(m_timer, &ClockTimer::timeout, this, &EveryStepper::step);
}

EveryStepper::~EveryStepper() = default;

bool EveryStepper::start(QString*)
{
    m_running = true;
    m_timer->start();
    return true;
}

void EveryStepper::stop()
{
    m_running = false;
    m_timer->stop();
}

void EveryStepper::step()
{
    // stop may be called while a step is under way; m_running then keeps its completion from
    // starting the timer again.
    m_console.step([this] {
        if (m_running)
            m_timer->start();
    });
}
