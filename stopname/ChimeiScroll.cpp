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
    state_ = State::Waiting;
    offset_ = 0.0;
    phaseStart_ = now;
    stepsTaken_ = 0;
}

void ChimeiScroll::stop()
{
    state_ = State::Still;
    offset_ = 0.0;
    stepsTaken_ = 0;
}

bool ChimeiScroll::waitEndsBy(qint64 now, qint64 waitMs) const
{
    return state_ == State::Waiting && now - phaseStart_ >= waitMs;
}

qint64 ChimeiScroll::waitRemaining(qint64 now, qint64 waitMs) const
{
    if (state_ != State::Waiting)
        return 0;
    return qMax<qint64>(0, phaseStart_ + waitMs - now);
}

int ChimeiScroll::top() const
{
    return int(std::trunc(offset_));
}

void ChimeiScroll::beginMoving(qint64 at)
{
    state_ = State::Moving;
    phaseStart_ = at;
    stepsTaken_ = 0;
}

qint64 ChimeiScroll::stepsToRestart(const Track& track) const
{
    if (track.stepPixels <= 0.0)
        return -1;
    // The whole-pixel top reaches -(frame + canvas) exactly when the offset does.
    // At least one step per pass, so that time always moves on.
    const double distance = offset_ + track.frameHeight + track.canvasHeight;
    if (distance <= 0.0)
        return 1;
    // The small margin keeps a rounding error from costing one extra step.
    return qMax<qint64>(1, qint64(std::ceil(distance / track.stepPixels - 1e-9)));
}

void ChimeiScroll::advance(qint64 now, const Track& track)
{
    for (;;) {
        if (state_ == State::Waiting) {
            if (!waitEndsBy(now, track.waitMs))
                return;
            beginMoving(phaseStart_ + qMax<qint64>(0, track.waitMs));
        }
        if (state_ != State::Moving)
            return;

        const qint64 due = (now - phaseStart_) * StepsPerSecond / 1000 - stepsTaken_;
        const qint64 toRestart = stepsToRestart(track);
        if (toRestart < 0 || due < toRestart) {
            offset_ -= double(qMax<qint64>(0, due)) * track.stepPixels;
            stepsTaken_ += qMax<qint64>(0, due);
            return;
        }
        // The pass ends within this advance: start over and wait again from the
        // moment of the last step.
        const qint64 restartAt = stepTime(phaseStart_, stepsTaken_ + toRestart);
        start(restartAt);
    }
}

qint64 ChimeiScroll::msToNextMove(qint64 now, const Track& track) const
{
    if (state_ != State::Moving || track.stepPixels <= 0.0)
        return 1;
    // The steps after which the offset, worked out as an advance works it out, leaves
    // the current whole pixel.
    const double gap = offset_ - double(top() - 1);
    qint64 steps = qMax<qint64>(1, qint64(std::ceil(gap / track.stepPixels)));
    while (std::trunc(offset_ - double(steps) * track.stepPixels) == double(top()))
        ++steps;
    const qint64 toRestart = stepsToRestart(track);
    if (toRestart >= 0)
        steps = qMin(steps, toRestart);
    return qMax<qint64>(1, stepTime(phaseStart_, stepsTaken_ + steps) - now);
}
