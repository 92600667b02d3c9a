#pragma once
// A ride that runs by itself: on the timetable of the route's side file, or on the
// vehicle's positions from gpsd or a recorded track. Each step goes through the
// console as the driver's button would, and the next one is not taken before the last
// has finished, so a ride never bursts into several steps at once.
#include "ride/PositionRule.h"
#include "ride/RideSettings.h"

#include <QObject>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;
class PositionSource;
class RideConsole;

class AutoRide : public QObject {
    Q_OBJECT
public:
    enum class State {
        Stopped,
        Running,
        Waiting,   // the fix is lost or gpsd is not there: paused until positions come back
        Finished,  // the last stop is reached, or the track has ended
    };

    AutoRide(Clock& clock, RideConsole& console, QObject* parent = nullptr);
    ~AutoRide() override;

    const RideSettings& settings() const { return m_settings; }
    // Takes effect at the next start; the speed at once.
    void setSettings(const RideSettings& settings);
    void setSpeed(int speed);

    // False with message() saying why when the ride cannot start.
    bool start();
    void stop();

    State state() const { return m_state; }
    bool isRunning() const { return m_state == State::Running || m_state == State::Waiting; }
    // The last thing worth telling: why it cannot start, why it waits, a track's faults.
    QString message() const { return m_message; }
    // The ride's own clock: seconds of the service day on the timetable, the recorded
    // time (ms since 1970) of a track; nullopt for gpsd.
    std::optional<double> timetableSeconds() const;
    qint64 trackTime() const;
    std::optional<int> nextStop() const;       // 0-based row
    std::optional<double> distanceToNext() const;
    int stepsTaken() const { return m_steps; }

signals:
    void changed();
    void stepped(int row);

private:
    bool startTimetable();
    bool startPositions();
    std::unique_ptr<PositionSource> makeSource();
    bool refuse(const QString& why);
    void setState(State state, const QString& message = {});
    void scheduleTimetableStep();
    void timetableDue();
    void takeFix(const struct Fix& fix);
    void requestStep();
    void stepDone(bool taken);
    QString sourceKey() const;

    Clock& m_clock;
    RideConsole& m_console;
    RideSettings m_settings;
    RideSettings::Source m_running = RideSettings::Source::Timetable; // what the ride started on
    QString m_startedWith;     // the source's settings at that start
    State m_state = State::Stopped;
    QString m_message;
    StopsFile::Stops m_stops;
    int m_row = 0;
    int m_steps = 0;
    bool m_stepping = false;   // a step has been asked for and has not finished

    // Timetable.
    std::vector<std::optional<double>> m_departures;
    double m_simBase = 0;      // simulated seconds at m_clockBase
    qint64 m_clockBase = 0;
    ClockTimer* m_timetableTimer;

    // Positions.
    std::unique_ptr<PositionRule> m_rule;
    std::unique_ptr<PositionSource> m_source;
    class TrackReplay* m_replay = nullptr;
    QString m_trackProblems;
};
