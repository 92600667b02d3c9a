#pragma once
// The time that every wait and timer of the program's rules runs on: the lamp test,
// waited sounds, the strip's scroll and its pauses, automatic rides. The program owns
// one real clock and hands it to what needs it; tests and rendering hand over a driven
// clock instead, whose time moves only when they say, so that nothing there waits for
// real time.
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <algorithm>
#include <map>
#include <utility>

class ClockTimer;
class QTimer;

class Clock : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Real,    // the system's steady time
        Driven,  // moves only by advance()
    };

    explicit Clock(Mode mode = Mode::Real, QObject* parent = nullptr);
    ~Clock() override;

    Mode mode() const { return m_mode; }
    bool isDriven() const { return m_mode == Mode::Driven; }

    // Milliseconds since the clock was made; never goes back.
    qint64 now() const;
    // The date and time of day at now(): the system's for a real clock; for a driven
    // one the start given by setStartDateTime() (the system's when it was made) plus now().
    QDateTime currentDateTime() const;
    void setStartDateTime(const QDateTime& start);

    // Driven clocks only (ignored on a real one). Moves the time forward by ms, firing
    // every timer that falls due on the way at its own time, in the order they fall due.
    void advance(qint64 ms);
    void advanceTo(qint64 time);

    // Driven clocks only: whether a wait (Wait::pause) moves the time to its own end at
    // once, as a simulation would, rather than lasting until advance() passes its end.
    bool advancesOnWait() const { return m_advancesOnWait; }
    void setAdvancesOnWait(bool on) { m_advancesOnWait = on; }

    // Driven clocks: whoever drives the clock leaves the time where it is while it is
    // held. A command of the program takes no time but for its pauses: whoever runs it
    // holds the clock meanwhile (also while it waits for work outside the clock's time,
    // such as a decoding), and a pause (Wait::pause) lets go of every hold until its
    // end, as it waits on the time itself. Holds nest.
    void hold(int times = 1) { m_holds += std::max(0, times); }
    void release() { m_holds = std::max(0, m_holds - 1); }
    // Lets go of every hold, returning how many there were.
    int releaseAll() { return std::exchange(m_holds, 0); }
    bool isHeld() const { return m_holds > 0; }

signals:
    // A driven clock's time moved to now.
    void advanced(qint64 now);

private:
    friend class ClockTimer;
    using DueList = std::multimap<qint64, ClockTimer*>;
    DueList::iterator schedule(qint64 due, ClockTimer* timer);
    void unschedule(DueList::iterator entry);

    Mode m_mode;
    QElapsedTimer m_steady;
    QDateTime m_start;
    qint64 m_driven = 0;
    bool m_advancesOnWait = false;
    int m_holds = 0;
    DueList m_due;            // a driven clock's running timers by when they fall due
};

// A timer on a clock, used as a QTimer is: single shot or repeating, timeout() when it
// falls due. On a real clock it is a precise QTimer; on a driven one it falls due when
// the clock's time reaches it. The clock must outlive its timers.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    explicit ClockTimer(Clock& clock, QObject* parent = nullptr);
    ~ClockTimer() override;

    Clock& clock() const { return *m_clock; }
    void setSingleShot(bool on) { m_singleShot = on; }
    bool isSingleShot() const { return m_singleShot; }
    void setInterval(qint64 ms) { m_interval = ms; }
    qint64 interval() const { return m_interval; }

    // (Re)starts the timer; a negative interval counts as 0.
    void start(qint64 ms);
    void start() { start(m_interval); }
    void stop();
    bool isActive() const;
    // Milliseconds until it falls due (-1 when stopped).
    qint64 remainingTime() const;

signals:
    void timeout();

private:
    friend class Clock;
    void fire();

    QPointer<Clock> m_clock;
    QTimer* m_real = nullptr;       // a real clock's timer
    Clock::DueList::iterator m_entry;   // on a driven clock's due list while scheduled
    bool m_scheduled = false;
    qint64 m_due = 0;
    qint64 m_interval = 0;
    bool m_singleShot = false;
};
