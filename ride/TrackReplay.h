#pragma once
// A recorded track played back on the program's clock, as fast as asked: each fix is
// reported when its recorded time comes round, a lost fix pauses, the end finishes.
#include "ride/PositionSource.h"
#include "ride/Track.h"

class Clock;
class ClockTimer;

class TrackReplay : public PositionSource {
    Q_OBJECT
public:
    TrackReplay(Clock& clock, Fixes fixes, QObject* parent = nullptr);

    void start() override;
    void stop() override;
    void setSpeed(double speed) override;

    // The recorded time that has been reached (ms since 1970), -1 before the start.
    qint64 trackTime() const override;

private:
    void rebase();
    void schedule();
    void playDue();

    Clock& m_clock;
    Fixes m_fixes;
    ClockTimer* m_timer;
    std::size_t m_next = 0;
    double m_speed = 1;
    bool m_running = false;
    qint64 m_trackBase = -1;   // recorded time at m_clockBase
    qint64 m_clockBase = 0;
};
