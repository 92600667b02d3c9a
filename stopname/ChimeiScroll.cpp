#include "stopname/ChimeiScroll.h"

#include <cmath>

namespace {
// Time at which step number `steps` of a movement that began at `start` is due.
qint64 stepTime(qint64 start, qint64 steps)
{
    return start + (steps * 1000 + ChimeiScroll::StepsPerSecond - 1) / ChimeiScroll::StepsPerSecond;
}
} // namespace

void ChimeiScroll::start(qint64 now)
{
    m_state = State::Waiting;
    m_offset = 0.0;
    m_phaseStart = now;
    m_stepsTaken = 0;
}

void ChimeiScroll::stop()
{
    m_state = State::Still;
    m_offset = 0.0;
    m_stepsTaken = 0;
}

bool ChimeiScroll::waitEndsBy(qint64 now, qint64 waitMs) const
{
    return m_state == State::Waiting && now - m_phaseStart >= waitMs;
}

qint64 ChimeiScroll::waitRemaining(qint64 now, qint64 waitMs) const
{
    if (m_state != State::Waiting)
        return 0;
    return qMax<qint64>(0, m_phaseStart + waitMs - now);
}

int ChimeiScroll::top() const
{
    return int(std::trunc(m_offset));
}

void ChimeiScroll::beginMoving(qint64 at)
{
    m_state = State::Moving;
    m_phaseStart = at;
    m_stepsTaken = 0;
}

qint64 ChimeiScroll::stepsToRestart(const Track& track) const
{
    if (track.stepPixels <= 0.0)
        return -1;
    // The whole-pixel top reaches -(frame + canvas) exactly when the offset does.
    // At least one step per pass, so that time always moves on.
    const double distance = m_offset + track.frameHeight + track.canvasHeight;
    if (distance <= 0.0)
        return 1;
    // The small margin keeps a rounding error from costing one extra step.
    return qMax<qint64>(1, qint64(std::ceil(distance / track.stepPixels - 1e-9)));
}

void ChimeiScroll::advance(qint64 now, const Track& track)
{
    for (;;) {
        if (m_state == State::Waiting) {
            if (!waitEndsBy(now, track.waitMs))
                return;
            beginMoving(m_phaseStart + qMax<qint64>(0, track.waitMs));
        }
        if (m_state != State::Moving)
            return;

        const qint64 due = (now - m_phaseStart) * StepsPerSecond / 1000 - m_stepsTaken;
        const qint64 toRestart = stepsToRestart(track);
        if (toRestart < 0 || due < toRestart) {
            m_offset -= double(qMax<qint64>(0, due)) * track.stepPixels;
            m_stepsTaken += qMax<qint64>(0, due);
            return;
        }
        // The pass ends within this advance: start over and wait again from the
        // moment of the last step.
        const qint64 restartAt = stepTime(m_phaseStart, m_stepsTaken + toRestart);
        start(restartAt);
    }
}

qint64 ChimeiScroll::msToNextMove(qint64 now, const Track& track) const
{
    if (m_state != State::Moving || track.stepPixels <= 0.0)
        return 1;
    // The steps after which the offset, worked out as an advance works it out, leaves
    // the current whole pixel.
    const double gap = m_offset - double(top() - 1);
    qint64 steps = qMax<qint64>(1, qint64(std::ceil(gap / track.stepPixels)));
    while (std::trunc(m_offset - double(steps) * track.stepPixels) == double(top()))
        ++steps;
    const qint64 toRestart = stepsToRestart(track);
    if (toRestart >= 0)
        steps = qMin(steps, toRestart);
    return qMax<qint64>(1, stepTime(m_phaseStart, m_stepsTaken + steps) - now);
}
