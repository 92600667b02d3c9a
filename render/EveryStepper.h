#pragma once
// A ride that stays the same time on every row: each step comes that many seconds
// after the last one has finished (the route setting for the first).
#include "render/RideStepper.h"

#include <QObject>

class Clock;
class ClockTimer;
class RenderConsole;

class EveryStepper : public QObject, public RideStepper {
    Q_OBJECT
public:
    EveryStepper(Clock& clock, RenderConsole& console, double seconds);
    ~EveryStepper() override;

    bool start(QString* why) override;
    void stop() override;

private:
    void step();

    RenderConsole& m_console;
    ClockTimer* m_timer;
    bool m_running = false;
};
