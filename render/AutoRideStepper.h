#pragma once
// A rendered ride stepped by the automatic ride: on the timetable of the route's side
// file at its own pace, or on the positions of a recorded track played back on the
// ride's clock, with the program's radius around each stop.
#include "render/RideStepper.h"
#include "ride/AutoRide.h"
#include "ride/RideConsole.h"

class Clock;
class RenderConsole;

class AutoRideStepper : public RideStepper, private RideConsole {
public:
    AutoRideStepper(Clock& clock, RenderConsole& console, const RideSettings& settings);
    ~AutoRideStepper() override;

    bool start(QString* why) override;
    void stop() override;
    bool hasEnded() const override;

private:
    bool routeIsSet() const override;
    int currentRow() const override;
    int rowCount() const override;
    QString fareFile() const override;
    QString stopName(int row) const override;
    void step(std::function<void(const QString& refusal)> done) override;

    RenderConsole& m_console;
    AutoRide m_ride;
    bool m_started = false;
};
