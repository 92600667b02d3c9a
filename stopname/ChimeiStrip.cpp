/*
 * Draws a stop name as a column of dot cells onto an off-screen canvas and moves that canvas
 * through the frame when the layout calls for scrolling. SetChimei clears the canvas, places and
 * paints the cells, then starts the scroll if needed. From there a single-shot timer carries it
 * on: each tick brings the scroll up to the clock's time, announces a changed canvas position and
 * sets the next tick. Font, mode and dot colour are read while a name is drawn, so changing them
 * leaves the shown name as it is.
 */
#include "stopname/ChimeiStrip.h"

#include "base/Cp932.h"
#include "base/Cp932Cells.h"
#include "stopname/ChimeiLayout.h"
#include "stopname/ChimeiProperties.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int CanvasWidth = 37;
// Stays in force until setAppearance is first called, whatever the default appearance.
constexpr QSize InitialFrame(37, 196);
constexpr QSize FlatFrame(35, 185);
constexpr QSize RaisedFrame(37, 195);
constexpr qint64 FrameIntervalMs = 16;   // about one display frame

} // namespace

ChimeiStrip::ChimeiStrip(QObject* parent)
    : QObject(parent)
    , m_picture1(CanvasWidth, ChimeiLayout::StripHeight, QImage::Format_RGB32)
    , m_picture2(InitialFrame)
{
    // Creates m_tick, which stopScroll and scheduleTick use without a null check.
    setClock(m_ownClock);
    clearCanvas();
}


void ChimeiStrip::setBackColor(OleColor c)
{
    m_backColor = c;
    clearCanvas();
    emit PropertyChanged(ChimeiProperties::BackColorName);
}


void ChimeiStrip::setForeColor(OleColor c)
{
    m_foreColor = c;
    emit PropertyChanged(ChimeiProperties::ForeColorName);
}



void ChimeiStrip::setSpeed(std::int16_t s)
{
    // A moving scroll goes at the old speed up to now and is timed afresh for the new.
    const bool moving = m_scroll.state() == ChimeiScroll::State::Moving;
    if (moving)
        advanceScroll();
    m_speed = s;
    emit PropertyChanged(ChimeiProperties::SpeedName);
    if (moving)
        scheduleTick();
}


void ChimeiStrip::setScrollStartWait(std::int32_t ms)
{
    m_scrollStartWait = ms;
    emit PropertyChanged(ChimeiProperties::ScrollStartWaitName);
    // The pending tick was timed for the old wait.
    if (m_scroll.state() == ChimeiScroll::State::Waiting)
        scheduleTick();
}


void ChimeiStrip::setMode(std::int16_t m)
{
    m_mode = m;
    emit PropertyChanged(ChimeiProperties::ModeName);
}


void ChimeiStrip::setAppearance(std::int16_t a)
{
    m_appearance = a;
    emit PropertyChanged(ChimeiProperties::AppearanceName);
    // This erases the name without redrawing it; SetChimei must be called again to show one.
    clearCanvas();
    resizeFrame(a == 0 ? FlatFrame : RaisedFrame);
}


void ChimeiStrip::setFontMode(std::int16_t m)
{
    m_fontMode = m;
    emit PropertyChanged(ChimeiProperties::FontModeName);
}


void ChimeiStrip::setFontBold(bool on)
{
    m_fontBold = on;
    emit PropertyChanged(ChimeiProperties::FontBoldName);
}


bool ChimeiStrip::drawCell(int x, int y, const QString& text)
{
    const DotPattern dots = m_cells.dots(m_glyph, text, m_fontMode, m_fontBold, m_verticalForms);
    if (dots.isEmpty())
        return false;
    // The colour enters only here, so a sampled pattern serves names of different colours.
    DotGlyph::paint(m_picture1, x, y, dots, m_foreColor);
    return true;
}

void ChimeiStrip::SetChimei(const QString& text)
{
    clearCanvas();
    if (text.isEmpty())
        return;

    stopScroll();
    const QByteArray bytes = Cp932::fromUnicode(text);
    const QList<QByteArrayView> cells = Cp932::stripCells(bytes);
    // A name of one single-byte character stands at the top of the strip, not centred.
    const qsizetype placed = bytes.size() == 1 ? 0 : cells.size();
    const ChimeiLayout::Placement place = ChimeiLayout::forCells(int(placed), m_mode);
    // A canvas of the right height was cleared above, but a new QImage has undefined pixels and
    // needs its own fill. The height must be settled before startScroll, because track() reads it.
    if (m_picture1.height() != place.canvasHeight) {
        m_picture1 = QImage(CanvasWidth, place.canvasHeight, QImage::Format_RGB32);
        m_picture1.fill(toQColor(m_backColor));
    }
    for (qsizetype i = 0; i < cells.size(); ++i)
        drawCell(ChimeiLayout::CellLeft, place.firstTop + place.pitch * int(i), Cp932::toUnicode(cells[i]));
    // drawCell announces nothing, so this one signal covers all the cells.
    emit changed(canvasArea());
    if (place.scrolls)
        startScroll();
}

QRect ChimeiStrip::clientRect() const
{
    // A flat 35 x 185 frame leaves 33 x 183 inside its border of 1; a raised 37 x 195 frame leaves
    // 33 x 191 inside its border of 2.
    const int b = borderWidth();
    return QRect(QPoint(0, 0), m_picture2).adjusted(b, b, -b, -b);
}

void ChimeiStrip::setClock(Clock& clock)
{
    m_clock = &clock;
    // Replacing the timer destroys the old one and its connection, so no tick of the previous
    // clock can still arrive.
    m_tick = std::make_unique<ClockTimer>(clock);
    m_tick->setSingleShot(true);
    connect(m_tick.get(), &ClockTimer::timeout, this, &ChimeiStrip::advanceScroll);
    if (m_scroll.state() != ChimeiScroll::State::Still) {
        m_scroll.start(clock.now());
        scheduleTick();
    }
}

void ChimeiStrip::advanceScroll()
{
    if (m_scroll.state() == ChimeiScroll::State::Still)
        return;
    const qint64 now = m_clock->now();
    // Speed 0 is raised to 1 before track() reads it below, and through the setter, so that
    // listeners hear of it.
    if (m_scroll.waitEndsBy(now, m_scrollStartWait) && m_speed == 0)
        setSpeed(1);
    m_scroll.advance(now, track());
    showTop(m_scroll.top());
    scheduleTick();
}

void ChimeiStrip::clearCanvas()
{
    m_picture1.fill(toQColor(m_backColor));
    emit changed(canvasArea());
}

void ChimeiStrip::resizeFrame(const QSize& size)
{
    m_picture2 = size;
    emit frameResized(size);
    emit changed(QRect(QPoint(0, 0), size));
}

void ChimeiStrip::startScroll()
{
    m_scroll.start(m_clock->now());
    emit changed(canvasArea());
    scheduleTick();
}

void ChimeiStrip::stopScroll()
{
    m_scroll.stop();
    m_tick->stop();
    showTop(0);
}

void ChimeiStrip::scheduleTick()
{
    const qint64 now = m_clock->now();
    switch (m_scroll.state()) {
    case ChimeiScroll::State::Still:
        m_tick->stop();
        break;
    case ChimeiScroll::State::Waiting:
        // A wait that is already over still gives a tick, 1 ms from now.
        m_tick->start(std::clamp<qint64>(m_scroll.waitRemaining(now, m_scrollStartWait), 1,
                                        std::numeric_limits<int>::max()));
        break;
    case ChimeiScroll::State::Moving:
        // The next tick comes when the canvas next moves by a whole pixel, and no
        // sooner than a display frame after this one.
        m_tick->start(std::clamp<qint64>(m_scroll.msToNextMove(now, track()), FrameIntervalMs,
                                        std::numeric_limits<int>::max()));
        break;
    }
}

void ChimeiStrip::showTop(int top)
{
    if (top == m_canvasTop)
        return;
    m_canvasTop = top;
    emit changed(canvasArea());
}

QRect ChimeiStrip::canvasArea() const
{
    // The LEDs of the outermost dots reach over the frame's inner edge at a scale.
    return clientRect().adjusted(-1, -1, 1, 1);
}

int ChimeiStrip::borderWidth() const
{
    return m_appearance == 0 ? 1 : 2;
}

ChimeiScroll::Track ChimeiStrip::track() const
{
    // The floating divisor keeps fractions: speed 50 gives 0.25, where integer division would give
    // 0.
    return {m_speed / 200.0, m_picture1.height(), m_picture2.height(), m_scrollStartWait};
}
