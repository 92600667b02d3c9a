/*
 * Lets an AutoRide drive the rendered board. The object passes itself to the ride as its
 * RideConsole, so the ride's questions and steps come back here and are forwarded to the
 * RenderConsole.
 */
#include "render/AutoRideStepper.h"

#include "render/RenderConsole.h"

AutoRideStepper::AutoRideStepper(Clock& clock, RenderConsole& console, const RideSettings& settings)
    : m_console(console), m_ride(clock, *this)
{
    m_ride.setSettings(settings);
}

AutoRideStepper::~AutoRideStepper() = default;

bool AutoRideStepper::start(QString* why)
{
    m_started = m_ride.start();
    if (!m_started)
        *why = m_ride.message();
    return m_started;
}

void AutoRideStepper::stop()
{
    m_ride.stop();
}

// The last stop reached, the track at its end, or a press refused on the way.
bool AutoRideStepper::hasEnded() const
{
    // Without m_started, a ride not yet begun would count as ended.
    return m_started && !m_ride.isRunning();
}

bool AutoRideStepper::routeIsSet() const
{
    return m_console.routeIsSet();
}

int AutoRideStepper::currentRow() const
{
    // RenderConsole counts rows from 1 and the ride from 0: row 1 there is 0 here, and stopName
    // adds the 1 back.
    return m_console.currentRow() - 1;
}

int AutoRideStepper::rowCount() const
{
    return m_console.rowCount();
}

QString AutoRideStepper::fareFile() const
{
    return m_console.fareFile();
}

QString AutoRideStepper::stopName(int row) const
{
    return m_console.stopName(row + 1);
}

void AutoRideStepper::step(std::function<void(const QString& refusal)> done)
{
    // The console's step gives no reason when it finishes, so done gets an empty refusal.
    m_console.step([done = std::move(done)] { done(QString()); });
}
