/*
 * Runs a ride by pressing the console on a timetable or on incoming positions. start() reads the
 * stops, then either sets a timer for the departure of the board's row or starts a source whose
 * fixes go through the rule. Both paths meet in pressTowards(), and pressDone() closes each press:
 * it presses again, sets the next timer or ends the ride. The ride's time is computed from
 * m_simBase, m_clockBase and the speed, so the clock has to be frozen before the speed changes or
 * the state leaves Running.
 */
#include "ride/AutoRide.h"

#include "base/Clock.h"
#include "ride/GpsdSource.h"
#include "ride/RideConsole.h"
#include "ride/Timetable.h"
#include "ride/Track.h"
#include "ride/TrackReplay.h"

#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <cmath>

AutoRide::AutoRide(Clock& clock, RideConsole& console, QObject* parent)
    : QObject(parent), m_clock(clock), m_console(console), m_timetableTimer(new ClockTimer(clock, this))
{
    // Each departure is timed from the row the board then shows, so the timer must not repeat by
    // itself.
    m_timetableTimer->setSingleShot(true);
    connect(m_timetableTimer, &ClockTimer::timeout, this, &AutoRide::timetableDue);
}

AutoRide::~AutoRide() = default;

void AutoRide::setSettings(const RideSettings& settings)
{
    const int speed = settings.speed;
    const int was = m_settings.speed;
    m_settings = settings;
    // The old speed goes back in first, because freezeClock() in setSpeed() must reckon the
    // elapsed time at the speed it ran at. An unknown speed leaves the old one in force, and
    // changed() is then emitted here.
    m_settings.speed = was;
    if (!setSpeed(speed))
        emit changed();
}

bool AutoRide::setSpeed(int speed)
{
    if (!RideSettings::isSpeed(speed))
        return false;
    // With base 36000 and 10 s elapsed at speed 2, the freeze makes the base 36020. Without it, a
    // change to speed 4 would count those 10 s as 40.
    const bool timetable = m_state == State::Running && m_running == RideSettings::Source::Timetable;
    if (timetable)
        freezeClock();
    m_settings.speed = speed;
    if (m_source)
        m_source->setSpeed(speed);
    // The wait in hand was reckoned at the old speed. While a press is out, pressDone() sets the
    // timer instead.
    if (timetable && !m_pressing)
        scheduleTimetableStep();
    emit changed();
    return true;
}

QString AutoRide::sourceKey() const
{
    // The speed is left out, so changing it between stop and start does not prevent a resume;
    // another radius, host, port or file does.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(int(m_settings.source))
        .arg(m_settings.radius)
        .arg(m_settings.gpsdHost)
        .arg(m_settings.gpsdPort)
        .arg(m_settings.trackFile);
}

std::optional<double> AutoRide::timetableSeconds() const
{
    if (m_running != RideSettings::Source::Timetable || m_departures.empty())
        return std::nullopt;
    if (m_state != State::Running)
        return m_simBase;
    // The clock counts milliseconds: base 36000, 5000 ms elapsed and speed 2 give 36010 seconds.
    return m_simBase + double(m_clock.now() - m_clockBase) / 1000 * m_settings.speed;
}

qint64 AutoRide::trackTime() const
{
    return m_source ? m_source->trackTime() : -1;
}

std::optional<int> AutoRide::nextStop() const
{
    // start() clears whichever of m_rule and m_departures the other kind of ride left, so at most
    // one of them answers here.
    if (m_rule)
        return m_rule->nextStop();
    if (!m_departures.empty() && m_console.currentRow() + 1 < m_console.rowCount())
        return m_console.currentRow() + 1;
    return std::nullopt;
}

std::optional<double> AutoRide::distanceToNext() const
{
    if (m_rule)
        return m_rule->distanceToNext();
    // On the timetable, the stretch to the next stop by the rows' キロ程.
    const std::optional<int> next = nextStop();
    if (!next || *next >= int(m_stops.size()))
        return std::nullopt;
    const std::optional<double> from = m_stops[std::size_t(*next - 1)].km;
    const std::optional<double> to = m_stops[std::size_t(*next)].km;
    // Values of 1.2 and 1.7 km give 500 m. One that is missing or falls back gives no distance
    // rather than a negative one.
    if (!from || !to || *to < *from)
        return std::nullopt;
    return (*to - *from) * 1000;
}

bool AutoRide::refuse(const QString& why)
{
    setState(State::Stopped, why);
    return false;
}

void AutoRide::setState(State state, const QString& message)
{
    m_state = state;
    m_message = message;
    emit changed();
}

void AutoRide::finish(const QString& message)
{
    // timetableSeconds() runs on only in Running, so the time is fixed before the state changes.
    freezeClock();
    m_timetableTimer->stop();
    if (m_source)
        m_source->stop();
    setState(State::Finished, message);
}

bool AutoRide::start()
{
    if (isRunning())
        return true;
    if (!m_console.routeIsSet())
        return refuse(QStringLiteral("系統設定をしてから開始して下さい。"));
    const QString fareFile = m_console.fareFile();
    const StopsFile::ReadResult read = StopsFile::readFor(fareFile);
    const QString stopsName = QFileInfo(StopsFile::pathFor(fareFile)).fileName();
    if (read.failure)
        return refuse(QStringLiteral("%1 を読めません: %2").arg(stopsName, *read.failure));
    if (!read.found)
        return refuse(QStringLiteral("停留所の時刻と位置のファイル %1 がありません。").arg(stopsName));
    const int row = m_console.currentRow();
    if (row + 1 >= m_console.rowCount())
        return refuse(QStringLiteral("終点です。"));
    // Started again on the same route, row and source, the ride goes on where it stopped.
    const bool resume = m_state == State::Stopped && m_stops == read.stops && m_target == row
                        && m_startedWith == sourceKey();
    m_stops = read.stops;
    m_target = row;
    m_pressesWithoutStep = 0;
    m_running = m_settings.source;
    m_startedWith = sourceKey();
    // startPositions() builds both again. On a resume a kept source goes on from its place in the
    // track.
    if (!resume) {
        m_source.reset();
        m_rule.reset();
    }
    if (m_running == RideSettings::Source::Timetable)
        return startTimetable(resume);
    m_departures.clear();
    return startPositions(resume);
}

// --- Timetable ------------------------------------------------------------------------

bool AutoRide::startTimetable(bool resume)
{
    // Read before m_simBase is overwritten; -1 stands for no earlier time.
    const double wasAt = resume && !m_departures.empty() ? m_simBase : -1;
    const int row = m_target;
    m_departures = Timetable::departures(m_stops, m_console.rowCount());
    const std::optional<double> begin = Timetable::startOf(m_stops, m_departures, row);
    if (!begin) {
        m_departures.clear();
        return refuse(QStringLiteral("%1行目の発車時刻がありません(前後の停留所にも時刻がありません)。").arg(row + 1));
    }
    // A ride stopped on the way to this row's stop, or standing at it, goes on from there.
    const double earliest = row > 0 && m_departures[row - 1] ? std::min(*begin, *m_departures[row - 1]) : *begin;
    // If the row before leaves at 36000 and this one at 36120, a saved 36050 is kept, while 36200
    // is replaced by *begin.
    m_simBase = wasAt >= earliest && wasAt <= m_departures[row].value_or(-1) ? wasAt : *begin;
    // Both bases are in place before setState(), whose changed() may lead a listener to read
    // timetableSeconds().
    m_clockBase = m_clock.now();
    setState(State::Running);
    scheduleTimetableStep();
    return true;
}

// The ride's clock keeps its time while the real one runs on or the speed changes.
void AutoRide::freezeClock()
{
    // In Running the elapsed time moves into the base; in other states the base is read back
    // unchanged, and on positions nothing happens.
    if (const std::optional<double> now = timetableSeconds()) {
        m_simBase = *now;
        m_clockBase = m_clock.now();
    }
}

void AutoRide::scheduleTimetableStep()
{
    const int row = m_console.currentRow();
    if (row + 1 >= m_console.rowCount()) {
        finish(QStringLiteral("終点に着きました。"));
        return;
    }
    const std::optional<double> leaves = row < int(m_departures.size()) ? m_departures[row] : std::nullopt;
    if (!leaves) {
        finish(QStringLiteral("%1行目から先の時刻がありません。").arg(row + 1));
        return;
    }
    // Leaving at 36060 with the ride at 36000 and speed 4 gives 15000 ms. A departure already past
    // gives 0, and rounding up keeps the timer from being set a fraction of a millisecond early.
    const double ms = (*leaves - *timetableSeconds()) * 1000 / m_settings.speed;
    m_timetableTimer->start(qint64(std::ceil(std::max(0.0, ms))));
}

void AutoRide::timetableDue()
{
    // A timeout during a press is dropped, since pressDone() sets the timer again.
    if (m_state != State::Running || m_pressing)
        return;
    // The board may have been moved by hand meanwhile: its row's departure counts.
    const int row = m_console.currentRow();
    // A departure within a millisecond counts as due, so that rounding does not set the timer once
    // more for nothing.
    if (row + 1 < m_console.rowCount() && m_departures[row] && *m_departures[row] > *timetableSeconds() + 0.001) {
        scheduleTimetableStep();
        return;
    }
    pressTowards(row + 1);
}

// --- Positions ------------------------------------------------------------------------

std::unique_ptr<PositionSource> AutoRide::makeSource()
{
    if (m_running == RideSettings::Source::Gpsd)
        return std::make_unique<GpsdSource>(m_settings.gpsdHost, m_settings.gpsdPort);
    if (m_settings.trackFile.isEmpty()) {
        m_trackProblems = QStringLiteral("記録ファイルが選ばれていません。");
        return nullptr;
    }
    const Track track = TrackFile::read(m_settings.trackFile);
    // Kept for a usable track too: startPositions() shows it in the refusal or as the running
    // ride's message.
    m_trackProblems = track.message();
    // Single faults do not bar a track, but one holding only lost fixes could never give a
    // position.
    if (track.failure || std::none_of(track.fixes.begin(), track.fixes.end(), [](const Fix& f) { return f.valid; }))
        return nullptr;
    return std::make_unique<TrackReplay>(m_clock, track.fixes);
}

bool AutoRide::startPositions(bool resume)
{
    // The radius is part of sourceKey(), so a changed one arrives here without resume and gets a
    // new rule.
    if (!resume || !m_rule) {
        m_rule = std::make_unique<PositionRule>(m_stops, m_settings.radius);
        m_rule->setRow(m_target);
    }
    if (!m_rule->nextStop())
        return refuse(QStringLiteral("この先の停留所に緯度・経度がありません。"));
    if (!m_source) {
        m_trackProblems.clear();
        m_source = makeSource();
        if (!m_source) {
            const QString name = QFileInfo(m_settings.trackFile).fileName();
            return refuse(name.isEmpty() ? m_trackProblems
                                         : QStringLiteral("記録ファイル %1 は使えません: %2").arg(name, m_trackProblems));
        }
        // Connected only when the source is made; doing it again on a resume would deliver each
        // fix twice.
        connectSource();
    }
    m_source->setSpeed(m_settings.speed);
    if (m_running == RideSettings::Source::Gpsd)
        setState(State::Waiting, QStringLiteral("gpsdからの位置を待っています。"));
    else
        setState(State::Running, m_trackProblems);
    // Started after the state is set, because takeFix() and sourceLost() ignore what arrives while
    // the ride is not running.
    m_source->start();
    return true;
}

void AutoRide::connectSource()
{
    connect(m_source.get(), &PositionSource::fixed, this, &AutoRide::takeFix);
    connect(m_source.get(), &PositionSource::lost, this, &AutoRide::sourceLost);
    connect(m_source.get(), &PositionSource::finished, this,
            [this] { finish(QStringLiteral("記録ファイルの終わりまで走りました。")); });
}

void AutoRide::sourceLost(const QString& why)
{
    // Waiting still counts as running, so the next fix is taken and puts the ride back to Running.
    if (isRunning())
        setState(State::Waiting, why + QStringLiteral(" 位置が戻るまで一時停止しています。"));
}

void AutoRide::takeFix(const Fix& fix)
{
    if (!m_rule || !isRunning())
        return;
    if (m_state == State::Waiting)
        setState(State::Running, m_trackProblems);
    // The board moved by hand: the rule follows it.
    if (!m_pressing && m_console.currentRow() != m_rule->row()) {
        // The target has to follow as well: pressTowards() only raises it, so a board moved back
        // by hand would be pressed on to the old one.
        m_rule->setRow(m_console.currentRow());
        m_target = m_rule->row();
    }
    if (m_rule->take(fix))
        pressTowards(m_rule->row());
    else
        emit changed();
}

// --- Pressing -------------------------------------------------------------------------

void AutoRide::pressTowards(int row)
{
    // A press in hand is not doubled; pressDone() sees the raised target and goes on from there.
    m_target = std::max(m_target, row);
    if (!m_pressing)
        press();
}

void AutoRide::press()
{
    // Set before step(), which may call back at once, as ConsoleRide does on a refusal.
    m_pressing = true;
    const int before = m_console.currentRow();
    // The press may finish after the ride has been deleted; the guarded pointer is then null and
    // the callback does nothing.
    QPointer<AutoRide> self(this);
    m_console.step([self, before](const QString& refusal) {
        if (self)
            self->pressDone(before, refusal);
    });
}

void AutoRide::pressDone(int rowBefore, const QString& refusal)
{
    m_pressing = false;
    if (!refusal.isEmpty()) {
        // stop() empties the message through setState(), so the reason is written after it and
        // announced again.
        stop();
        m_message = refusal + QStringLiteral(" 自動運行を停止しました。");
        emit changed();
        return;
    }
    const int row = m_console.currentRow();
    if (row != rowBefore) {
        ++m_steps;
        m_pressesWithoutStep = 0;
        emit stepped(row);
    } else {
        ++m_pressesWithoutStep;
    }
    // The ride was stopped while the press was out: the step is counted, but nothing more is
    // pressed.
    if (!isRunning()) {
        emit changed();
        return;
    }
    if (row + 1 >= m_console.rowCount()) {
        finish(QStringLiteral("終点に着きました。"));
        return;
    }
    if (row < m_target) {
        // At row 4 with target 6 it presses again; the tenth press in a row that leaves the board
        // in place ends the ride.
        if (m_pressesWithoutStep < MaxPressesWithoutStep) {
            press();
            return;
        }
        stop();
        m_message = QStringLiteral("送っても表示が次の停留所に進みません。自動運行を停止しました。");
        emit changed();
        return;
    }
    // The board may have gone beyond the target. Target and rule are brought level with it, so
    // that the next fix is judged from the row shown.
    m_target = row;
    if (m_rule && m_rule->row() < row)
        m_rule->setRow(row);
    if (m_running == RideSettings::Source::Timetable)
        scheduleTimetableStep();
    emit changed();
}

void AutoRide::stop()
{
    if (!isRunning())
        return;
    freezeClock();
    m_timetableTimer->stop();
    if (m_source)
        m_source->stop();
    // A gpsd ride starts afresh; a track goes on from where it was stopped.
    if (m_running == RideSettings::Source::Gpsd)
        m_source.reset();
    setState(State::Stopped);
}
