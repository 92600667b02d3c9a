#pragma once
// A ride that runs by itself: on the timetable of the route's side file, or on the
// vehicle's positions from gpsd or a recorded track. It steps whatever console it is
// given (the program's, or a renderer's) one press at a time and never presses again
// before the last press has finished, so a ride never bursts into several steps.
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

    // Presses that may leave the board where it is (announcements whose step flag does
    // not step it) before the ride gives up on reaching the next stop.
    static constexpr int MaxPressesWithoutStep = 10;

    AutoRide(Clock& clock, RideConsole& console, QObject* parent = nullptr);
    ~AutoRide() override;

    const RideSettings& settings() const { return m_settings; }
    // The source and its settings take effect at the next start; the speed at once.
    void setSettings(const RideSettings& settings);
    // False for a speed that is not one of RideSettings::Speeds.
    bool setSpeed(int speed);

    // False with message() saying why when the ride cannot start.
    bool start();
    void stop();

    State state() const { return m_state; }
    bool isRunning() const { return m_state == State::Running || m_state == State::Waiting; }
    // The last thing worth telling: why it cannot start, why it waits, a track's faults.
    QString message() const { return m_message; }
    // The ride's own clock: seconds of the service day on the timetable (nullopt on
    // positions); the recorded time (ms since 1970) of a track (-1 otherwise).
    std::optional<double> timetableSeconds() const;
    qint64 trackTime() const;
    std::optional<int> nextStop() const;  // 0-based row
    // Metres: from the last fix on positions, by the rows' キロ程 on the timetable.
    std::optional<double> distanceToNext() const;
    int stepsTaken() const { return m_steps; }

signals:
    void changed();
    // The board has moved on to row (0-based) by one of the ride's presses.
    void stepped(int row);

private:
    bool refuse(const QString& why);
    void setState(State state, const QString& message = {});
    void finish(const QString& message);
    QString sourceKey() const;

    bool startTimetable(bool resume);
    void freezeClock();
    void scheduleTimetableStep();
    void timetableDue();

    bool startPositions(bool resume);
    std::unique_ptr<PositionSource> makeSource();
    void connectSource();
    void takeFix(const struct Fix& fix);
    void sourceLost(const QString& why);

    void pressTowards(int row);
    void press();
    void pressDone(int rowBefore, const QString& refusal);

    Clock& m_clock;
    RideConsole& m_console;
    RideSettings m_settings;
    RideSettings::Source m_running = RideSettings::Source::Timetable; // what the ride started on
    QString m_startedWith;     // the source's settings at that start
    State m_state = State::Stopped;
    QString m_message;
    StopsFile::Stops m_stops;
    int m_steps = 0;
    int m_target = 0;          // the row the board is to reach
    bool m_pressing = false;   // a press has been made and has not finished
    int m_pressesWithoutStep = 0;

    // Timetable.
    std::vector<std::optional<double>> m_departures;
    double m_simBase = 0;      // simulated seconds at m_clockBase
    qint64 m_clockBase = 0;
    ClockTimer* m_timetableTimer;

    // Positions.
    std::unique_ptr<PositionRule> m_rule;
    std::unique_ptr<PositionSource> m_source;
    QString m_trackProblems;
};
