#pragma once
// The endless upward scroll of a long stop name as a state machine driven by elapsed
// time: the name stands still for the start wait, then moves up one step per
// millisecond until its bottom edge is a full frame height above the frame, then
// starts over. The caller feeds it the clock; nothing here blocks.
#include <QtGlobal>

class ChimeiScroll {
public:
    enum class State { Still, Waiting, Moving };

    static constexpr qint64 StepsPerSecond = 1000;

    // What a step depends on; read afresh at every advance so that a slider moved
    // during a scroll takes effect at once.
    struct Track {
        double stepPixels = 0.0;   // distance of one step
        int canvasHeight = 0;
        int frameHeight = 0;
        qint64 waitMs = 0;         // stand-still before each pass
    };

    void start(qint64 now);        // waits from now, then moves
    void stop();                   // stands still at the top
    // True when the state machine is waiting and the wait is over by now.
    bool waitEndsBy(qint64 now, qint64 waitMs) const;
    // Milliseconds until the wait ends (0 when not waiting or already over).
    qint64 waitRemaining(qint64 now, qint64 waitMs) const;
    void advance(qint64 now, const Track& track);
    // Milliseconds from now until an advance next moves the whole-pixel top or starts
    // the pass over, at least 1; only meaningful while moving.
    qint64 msToNextMove(qint64 now, const Track& track) const;

    State state() const { return m_state; }
    double offset() const { return m_offset; }
    // The canvas sits at whole pixels: the offset without its fraction.
    int top() const;

private:
    void beginMoving(qint64 at);
    // Steps until the canvas top reaches the restart line; negative when it never does.
    qint64 stepsToRestart(const Track& track) const;

    State m_state = State::Still;
    double m_offset = 0.0;
    qint64 m_phaseStart = 0;   // when the current wait or movement began
    qint64 m_stepsTaken = 0;   // steps made since the movement began
};
