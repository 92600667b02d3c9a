#include "render/RideRender.h"

#include "base/Clock.h"
#include "render/RenderConsole.h"
#include "render/RideStepper.h"

#include <algorithm>

namespace {

constexpr int ReportEveryMs = 250;

} // namespace

RideRender::RideRender(Clock& clock, RenderConsole& console, std::unique_ptr<RideStepper> stepper,
                       const RenderOptions& options, QSize board)
    : m_clock(clock), m_console(console), m_stepper(std::move(stepper)), m_options(options),
      m_layout(board, options.zoom, options.size, options.alpha),
      m_mix([this] { return m_clock.now() * VideoFormat::SampleRate / 1000; })
{
    connect(&m_ticker, &QTimer::timeout, this, &RideRender::tick);
    m_ticker.setSingleShot(true);
}

RideRender::~RideRender()
{
    AudioDevice::setOutput(nullptr);
}

bool RideRender::start()
{
    if (!m_encoder.open(m_options.output, VideoFormat{m_layout.frameSize(), m_options.fps, m_options.alpha})) {
        m_error = m_encoder.error();
        return false;
    }
    AudioDevice::setOutput(&m_mix);
    m_real.start();
    m_sinceReport.start();
    m_console.setRoute(m_options.route, m_options.section, [this] { routeSet(); });
    m_ticker.start(0);
    return true;
}

void RideRender::cancel()
{
    m_cancelled = true;
}

void RideRender::routeSet()
{
    if (m_done)
        return;
    if (!m_console.routeIsSet()) {
        const QString why = m_console.lastMessage();
        fail(QStringLiteral("系統 %1 区間 %2 を設定できません。%3").arg(m_options.route).arg(m_options.section).arg(why));
        return;
    }
    QString why;
    if (!m_stepper->start(&why)) {
        fail(why);
        return;
    }
    m_riding = true;
}

std::int64_t RideRender::frameTime(std::int64_t frame) const
{
    return frame * 1000 / m_options.fps;
}

int RideRender::targetRow() const
{
    return std::min(m_options.untilRow.value_or(m_console.rowCount()), m_console.rowCount());
}

// One frame per turn of the event loop, also inside the waits of the program's commands
// (the lamp test, a waited sound), which keep the event loop turning. A frame's sound is
// mixed at the next turn, once the commands its moment set off have started theirs.
void RideRender::tick()
{
    if (m_done || m_inTick)
        return;
    m_inTick = true;
    if (m_console.soundPending() || m_clock.isHeld()) {
        // A decoding or a synthesis runs, or a command outside its pauses: the ride's
        // time holds until the sound can start and the command has gone on.
        m_ticker.start(2);
    } else if (encodePending()) {
        m_clock.advanceTo(frameTime(m_frame));
        if (m_cancelled || rideIsOver()) {
            finish();
        } else {
            takePicture();
            m_ticker.start(0);
        }
    }
    m_inTick = false;
}

bool RideRender::rideIsOver() const
{
    if (!m_riding || (m_row < targetRow() && !m_stepper->hasEnded()))
        return false;
    const qint64 shownFor = m_clock.now() - m_rowShownAt;
    return shownFor >= MaxTailMs || (shownFor >= TailMs && !m_console.soundPlaying());
}

void RideRender::takePicture()
{
    const int row = m_console.routeIsSet() ? m_console.currentRow() : 0;
    if (row != m_row) {
        m_row = row;
        m_rowShownAt = m_clock.now();
        m_rowFrames.push_back(m_frame);
        if (m_riding && m_row >= targetRow())
            m_stepper->stop();
    }
    QRect redrawn;
    const QImage picture = m_console.boardPicture(m_layout.drawingScale(), &redrawn);
    m_pendingChange = m_layout.placeInto(m_pendingFrame, picture, redrawn);
    ++m_frame;
    report(false);
}

bool RideRender::encodePending()
{
    if (m_encoded == m_frame)
        return true;
    const int samples = VideoFormat::SampleRate / m_options.fps;
    // The encoder converts the frame before it returns: the frame is drawn into again in
    // place.
    if (!m_encoder.add(m_pendingFrame, m_pendingChange, m_mix.mix(samples))) {
        fail(m_encoder.error());
        return false;
    }
    ++m_encoded;
    return true;
}

void RideRender::report(bool now)
{
    if (!now && m_sinceReport.elapsed() < ReportEveryMs)
        return;
    m_sinceReport.restart();
    RenderProgress state;
    state.row = m_row;
    state.lastRow = m_console.routeIsSet() ? targetRow() : 0;
    state.videoSeconds = double(frameTime(m_frame)) / 1000;
    const double realSeconds = std::max(1e-3, double(m_real.elapsed()) / 1000);
    state.speed = state.videoSeconds / realSeconds;
    // The rows left at the pace of the steps so far.
    const auto steps = qint64(m_rowFrames.size()) - 1;
    if (m_riding && steps > 0 && state.speed > 0) {
        const double perRow = double(frameTime(m_frame) - frameTime(m_rowFrames.front())) / 1000 / double(steps);
        state.secondsLeft = (perRow * std::max(0, state.lastRow - m_row) + double(TailMs) / 1000) / state.speed;
    }
    emit progress(state);
}

void RideRender::finish()
{
    m_done = true;
    m_stepper->stop();
    report(true);
    const bool encoded = encodePending();
    AudioDevice::setOutput(nullptr);
    if (!encoded)
        return;
    if (!m_encoder.finish()) {
        m_error = m_encoder.error();
        emit finished(false, m_cancelled);
        return;
    }
    emit finished(true, m_cancelled);
}

void RideRender::fail(const QString& why)
{
    m_done = true;
    m_error = why;
    m_stepper->stop();
    AudioDevice::setOutput(nullptr);
    m_encoder.abandon();
    emit finished(false, m_cancelled);
}
