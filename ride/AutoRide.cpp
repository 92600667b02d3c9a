#include "ride/AutoRide.h"

#include "base/Clock.h"
#include "ride/GpsdSource.h"
#include "ride/RideConsole.h"
#include "ride/Timetable.h"
#include "ride/Track.h"
#include "ride/TrackReplay.h"

#include <QFileInfo>
#include <QPointer>
#include <cmath>

AutoRide::AutoRide(Clock& clock, RideConsole& console, QObject* parent)
    : QObject(parent), m_clock(clock), m_console(console), m_timetableTimer(new ClockTimer(clock, this))
{
    m_timetableTimer->setSingleShot(true);
    connect(m_timetableTimer, &ClockTimer::timeout, this, &AutoRide::timetableDue);
}

AutoRide::~AutoRide()
{
    m_source.reset();
}

void AutoRide::setSettings(const RideSettings& settings)
{
    const int speed = settings.speed;
    const int was = m_settings.speed;
    m_settings = settings;
    m_settings.speed = was;
    setSpeed(speed);
}

QString AutoRide::sourceKey() const
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(int(m_settings.source))
        .arg(m_settings.radius)
        .arg(m_settings.gpsdHost)
        .arg(m_settings.gpsdPort)
        .arg(m_settings.trackFile);
}

void AutoRide::setSpeed(int speed)
{
    if (!RideSettings::isSpeed(speed))
        return;
    if (m_state == State::Running && m_running == RideSettings::Source::Timetable) {
        m_simBase = *timetableSeconds();
        m_clockBase = m_clock.now();
    }
    m_settings.speed = speed;
    if (m_replay)
        m_replay->setSpeed(speed);
    if (m_state == State::Running && m_running == RideSettings::Source::Timetable && !m_stepping)
        scheduleTimetableStep();
    emit changed();
}

std::optional<double> AutoRide::timetableSeconds() const
{
    if (m_running != RideSettings::Source::Timetable || m_departures.empty())
        return std::nullopt;
    if (m_state != State::Running)
        return m_simBase;
    return m_simBase + double(m_clock.now() - m_clockBase) / 1000 * m_settings.speed;
}

qint64 AutoRide::trackTime() const
{
    return m_replay ? m_replay->trackTime() : -1;
}

std::optional<int> AutoRide::nextStop() const
{
    if (m_rule)
        return m_rule->nextStop();
    if (!m_departures.empty() && m_row + 1 < m_console.rowCount())
        return m_row + 1;
    return std::nullopt;
}

std::optional<double> AutoRide::distanceToNext() const
{
    return m_rule ? m_rule->distanceToNext() : std::nullopt;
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

bool AutoRide::start()
{
    if (isRunning())
        return true;
    if (!m_console.routeIsSet())
        return refuse(QStringLiteral("系統設定をしてから開始して下さい。"));
    const QString fareFile = m_console.fareFile();
    const StopsFile::ReadResult read = StopsFile::readFor(fareFile);
    if (read.failure)
        return refuse(*read.failure);
    if (!read.found)
        return refuse(QStringLiteral("停留所の時刻と位置のファイル %1 がありません。")
                          .arg(QFileInfo(StopsFile::pathFor(fareFile)).fileName()));
    if (m_console.currentRow() + 1 >= m_console.rowCount())
        return refuse(QStringLiteral("終点です。"));
    // Started again on the same route, row and source, the ride goes on where it stopped.
    const bool resume = m_stops == read.stops && m_row == m_console.currentRow() && m_startedWith == sourceKey()
        && m_state != State::Finished;
    m_stops = read.stops;
    m_row = m_console.currentRow();
    m_running = m_settings.source;
    m_startedWith = sourceKey();
    if (!resume) {
        m_source.reset();
        m_replay = nullptr;
        m_rule.reset();
        m_departures.clear();
    }
    if (m_running == RideSettings::Source::Timetable)
        return startTimetable() || refuse(m_message);
    m_departures.clear();
    if (!m_rule) {
        m_rule = std::make_unique<PositionRule>(m_stops, m_settings.radius);
        m_rule->setRow(m_row);
    }
    return startPositions();
}

bool AutoRide::startTimetable()
{
    const bool sameRoute = !m_departures.empty();
    const double wasAt = m_simBase;
    m_rule.reset();
    m_source.reset();
    m_replay = nullptr;
    m_departures = Timetable::departures(m_stops, m_console.rowCount());
    const auto begin = Timetable::startOf(m_stops, m_departures, m_row);
    if (!begin) {
        m_message = QStringLiteral("%1行目の発車時刻がありません(前後の停留所にも時刻がありません)。").arg(m_row + 1);
        m_departures.clear();
        return false;
    }
    // Started again where it was stopped, the clock goes on from there.
    m_simBase = sameRoute && wasAt >= *begin && wasAt <= *m_departures[m_row] ? wasAt : *begin;
    m_clockBase = m_clock.now();
    setState(State::Running);
    scheduleTimetableStep();
    return true;
}

std::unique_ptr<PositionSource> AutoRide::makeSource()
{
    if (m_running == RideSettings::Source::Gpsd)
        return std::make_unique<GpsdSource>(m_settings.gpsdHost, m_settings.gpsdPort);
    const Track track = TrackFile::read(m_settings.trackFile);
    m_trackProblems = track.message();
    if (track.failure || std::none_of(track.fixes.begin(), track.fixes.end(), [](const Fix& f) { return f.valid; }))
        return nullptr;
    auto replay = std::make_unique<TrackReplay>(m_clock, track.fixes);
    m_replay = replay.get();
    return replay;
}

bool AutoRide::startPositions()
{
    if (!m_rule->nextStop())
        return refuse(QStringLiteral("この先の停留所に緯度・経度がありません。"));
    if (!m_source) {
        m_replay = nullptr;
        m_trackProblems.clear();
        m_source = makeSource();
        if (!m_source)
            return refuse(QStringLiteral("記録ファイル %1 は使えません: %2")
                              .arg(QFileInfo(m_settings.trackFile).fileName(), m_trackProblems));
        connect(m_source.get(), &PositionSource::fixed, this, &AutoRide::takeFix);
        connect(m_source.get(), &PositionSource::lost, this, [this](const QString& why) {
            if (isRunning())
                setState(State::Waiting, why + QStringLiteral(" 一時停止中です。"));
        });
        connect(m_source.get(), &PositionSource::finished, this, [this] {
            m_source->stop();
            setState(State::Finished, QStringLiteral("記録ファイルの終わりまで走りました。"));
        });
    }
    m_source->setSpeed(m_settings.speed);
    if (m_running == RideSettings::Source::Gpsd)
        setState(State::Waiting, QStringLiteral("gpsdからの位置を待っています。"));
    else
        setState(State::Running, m_trackProblems);
    m_source->start();
    return true;
}

void AutoRide::stop()
{
    if (!isRunning())
        return;
    if (m_running == RideSettings::Source::Timetable && !m_departures.empty())
        m_simBase = *timetableSeconds();
    m_timetableTimer->stop();
    if (m_source)
        m_source->stop();
    // A gpsd ride starts afresh; a track goes on from where it was stopped.
    if (m_running == RideSettings::Source::Gpsd)
        m_source.reset();
    setState(State::Stopped);
}

void AutoRide::scheduleTimetableStep()
{
    if (m_row + 1 >= m_console.rowCount()) {
        setState(State::Finished, QStringLiteral("終点に着きました。"));
        return;
    }
    const std::optional<double> leaves = m_departures[m_row];
    if (!leaves) {
        setState(State::Finished, QStringLiteral("%1行目から先の時刻がありません。").arg(m_row + 1));
        return;
    }
    const double ms = (*leaves - *timetableSeconds()) * 1000 / m_settings.speed;
    m_timetableTimer->start(qint64(std::ceil(std::max(0.0, ms))));
}

void AutoRide::timetableDue()
{
    if (m_state == State::Running)
        requestStep();
}

void AutoRide::takeFix(const Fix& fix)
{
    if (!m_rule || !isRunning())
        return;
    if (m_state == State::Waiting)
        setState(State::Running, m_trackProblems);
    if (m_stepping)
        return;
    if (m_rule->take(fix))
        requestStep();
    else
        emit changed();
}

void AutoRide::requestStep()
{
    if (m_stepping)
        return;
    m_stepping = true;
    QPointer<AutoRide> self(this);
    m_console.step([self](bool taken) {
        if (self)
            self->stepDone(taken);
    });
}

void AutoRide::stepDone(bool taken)
{
    m_stepping = false;
    if (!taken) {
        stop();
        m_message = QStringLiteral("表示消去中のため送れません。停止しました。");
        emit changed();
        return;
    }
    ++m_steps;
    m_row = m_rule ? m_rule->row() : m_row + 1;
    emit stepped(m_row);
    if (!isRunning()) {
        emit changed();
        return;
    }
    if (m_rule) {
        if (m_rule->isAtLastStop()) {
            if (m_source)
                m_source->stop();
            setState(State::Finished, QStringLiteral("終点に着きました。"));
        } else {
            emit changed();
        }
        return;
    }
    scheduleTimetableStep();
    emit changed();
}
