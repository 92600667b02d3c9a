#pragma once
// What steps a rendered ride: a fixed pause on every row, the timetable, or a recorded
// track. It is started once the route is set and steps the console on the ride's clock.
#include <QString>

class RideStepper {
public:
    virtual ~RideStepper() = default;
    // False with why set when the ride cannot run (no times, a broken track).
    virtual bool start(QString* why) = 0;
    virtual void stop() = 0;
    // The ride has ended by itself before the last row (a track at its end).
    virtual bool hasEnded() const { return false; }
};
