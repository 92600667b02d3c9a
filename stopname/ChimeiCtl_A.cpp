#include "stopname/ChimeiCtl_A.h"

#include "base/Cp932.h"
#include "base/Cp932Cells.h"
#include "stopname/ChimeiLayout.h"
#include "stopname/DotLeds.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int CanvasWidth = 37;
constexpr QSize InitialFrame(37, 196);
constexpr QSize FlatFrame(35, 185);
constexpr QSize RaisedFrame(37, 195);
constexpr qint64 FrameIntervalMs = 16;   // about one display frame

// One edge of a box, its top and left sides in one colour and its bottom and right
// sides in another, one logical pixel wide; filled rectangles stay crisp at any scale.
void drawEdge(QPainter& p, const QRect& box, const QColor& topLeft, const QColor& bottomRight)
{
    p.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
    p.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
    p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
    p.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
}

// A sunken three-dimensional edge two pixels wide, in the classic desktop shades.
void drawSunkenEdge(QPainter& p, const QRect& r)
{
    drawEdge(p, r, QColor(128, 128, 128), QColor(255, 255, 255));
    drawEdge(p, r.adjusted(1, 1, -1, -1), QColor(64, 64, 64), QColor(212, 208, 200));
}

// Device pixels per logical pixel of what the painter draws on. A widget rendered into
// a picture of a higher device pixel ratio paints through a scaling painter while the
// widget itself reports its screen's ratio, so the painter's scale is the one to use.
qreal deviceScale(const QPainter& p)
{
    return qAbs(p.deviceTransform().m11());
}

} // namespace

ChimeiCtl_A::ChimeiCtl_A(QWidget* parent)
    : QWidget(parent)
    , picture1_(CanvasWidth, ChimeiLayout::StripHeight, QImage::Format_RGB32)
    , picture2_(InitialFrame)
{
    setObjectName(QStringLiteral("ChimeiCtl"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setClock(ownClock_);
    clearCanvas();
    resize(picture2_);
}

OleColor ChimeiCtl_A::BackColor() const
{
    return backColor_;
}

void ChimeiCtl_A::setBackColor(OleColor c)
{
    backColor_ = c;
    clearCanvas();
    emit PropertyChanged(ChimeiProperties::BackColorName);
}

OleColor ChimeiCtl_A::ForeColor() const
{
    return foreColor_;
}

void ChimeiCtl_A::setForeColor(OleColor c)
{
    foreColor_ = c;
    emit PropertyChanged(ChimeiProperties::ForeColorName);
}

std::int16_t ChimeiCtl_A::Speed() const
{
    return speed_;
}

void ChimeiCtl_A::setSpeed(std::int16_t s)
{
    // A moving scroll goes at the old speed up to now and is timed afresh for the new.
    const bool moving = scroll_.state() == ChimeiScroll::State::Moving;
    if (moving)
        advanceScroll();
    speed_ = s;
    emit PropertyChanged(ChimeiProperties::SpeedName);
    if (moving)
        scheduleTick();
}

std::int32_t ChimeiCtl_A::ScrollStartWait() const
{
    return scrollStartWait_;
}

void ChimeiCtl_A::setScrollStartWait(std::int32_t ms)
{
    scrollStartWait_ = ms;
    emit PropertyChanged(ChimeiProperties::ScrollStartWaitName);
    if (scroll_.state() == ChimeiScroll::State::Waiting)
        scheduleTick();
}

std::int16_t ChimeiCtl_A::Mode() const
{
    return mode_;
}

void ChimeiCtl_A::setMode(std::int16_t m)
{
    mode_ = m;
    emit PropertyChanged(ChimeiProperties::ModeName);
}

std::int16_t ChimeiCtl_A::Appearance() const
{
    return appearance_;
}

void ChimeiCtl_A::setAppearance(std::int16_t a)
{
    appearance_ = a;
    emit PropertyChanged(ChimeiProperties::AppearanceName);
    clearCanvas();
    resizeFrame(a == 0 ? FlatFrame : RaisedFrame);
}

std::int16_t ChimeiCtl_A::FontMode() const
{
    return fontMode_;
}

void ChimeiCtl_A::setFontMode(std::int16_t m)
{
    fontMode_ = m;
    emit PropertyChanged(ChimeiProperties::FontModeName);
}

bool ChimeiCtl_A::FontBold() const
{
    return fontBold_;
}

void ChimeiCtl_A::setFontBold(bool on)
{
    fontBold_ = on;
    emit PropertyChanged(ChimeiProperties::FontBoldName);
}

bool ChimeiCtl_A::drawCell(int x, int y, const QString& text)
{
    const DotPattern dots = cells_.dots(glyph_, text, fontMode_, fontBold_, verticalForms_);
    if (dots.isEmpty())
        return false;
    DotGlyph::paint(picture1_, x, y, dots, foreColor_);
    return true;
}

void ChimeiCtl_A::SetChimei(const QString& text)
{
    clearCanvas();
    if (text.isEmpty())
        return;

    stopScroll();
    const QByteArray bytes = Cp932::fromUnicode(text);
    const QList<QByteArrayView> cells = Cp932::stripCells(bytes);
    // A name of one single-byte character stands at the top of the strip, not centred.
    const qsizetype placed = bytes.size() == 1 ? 0 : cells.size();
    const ChimeiLayout::Placement place = ChimeiLayout::forCells(int(placed), mode_);
    if (picture1_.height() != place.canvasHeight) {
        picture1_ = QImage(CanvasWidth, place.canvasHeight, QImage::Format_RGB32);
        picture1_.fill(toQColor(backColor_));
    }
    for (qsizetype i = 0; i < cells.size(); ++i)
        drawCell(ChimeiLayout::CellLeft, place.firstTop + place.pitch * int(i), Cp932::toUnicode(cells[i]));
    update(clientRect());
    if (place.scrolls)
        startScroll();
}

QRect ChimeiCtl_A::clientRect() const
{
    const int b = borderWidth();
    return QRect(QPoint(0, 0), picture2_).adjusted(b, b, -b, -b);
}

void ChimeiCtl_A::setClock(Clock& clock)
{
    clock_ = &clock;
    tick_ = std::make_unique<ClockTimer>(clock);
    tick_->setSingleShot(true);
    connect(tick_.get(), &ClockTimer::timeout, this, &ChimeiCtl_A::advanceScroll);
    if (scroll_.state() != ChimeiScroll::State::Still) {
        scroll_.start(clock.now());
        scheduleTick();
    }
}

void ChimeiCtl_A::advanceScroll()
{
    if (scroll_.state() == ChimeiScroll::State::Still)
        return;
    const qint64 now = clock_->now();
    if (scroll_.waitEndsBy(now, scrollStartWait_) && speed_ == 0)
        setSpeed(1);
    scroll_.advance(now, track());
    showTop(scroll_.top());
    scheduleTick();
}

QSize ChimeiCtl_A::sizeHint() const
{
    return picture2_;
}

void ChimeiCtl_A::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect frame(QPoint(0, 0), picture2_);
    const QRect client = clientRect();
    const QPoint canvasAt = client.topLeft() + QPoint(0, canvasTop_);
    // The background where the canvas does not cover the frame's inside (the canvas is
    // opaque) and the frame, unless the repaint lies inside the frame (a new name or a
    // scroll step): at a zoom, even clipped away they cost more than the LEDs.
    const QRegion background = QRegion(rect()) - (QRect(canvasAt, picture1_.size()) & client);
    if (background.intersects(event->rect())) {
        for (const QRect& r : background)
            p.fillRect(r, toQColor(backColor_));
        if (appearance_ == 0)
            drawEdge(p, frame, Qt::black, Qt::black);
        else
            drawSunkenEdge(p, frame);
    }
    p.setClipRect(client);
    const qreal scale = deviceScale(p);
    if (scale == 1.0) {
        p.drawImage(canvasAt, picture1_);
        return;
    }
    // The LEDs are drawn in device pixels, one to one, which is a plain copy.
    p.scale(1 / scale, 1 / scale);
    p.drawImage(QPointF(canvasAt) * scale, leds(scale));
}

const QImage& ChimeiCtl_A::leds(qreal scale)
{
    // The canvas's key changes whenever the canvas does, so the LEDs are drawn again
    // only for a new name, colour or scale, never for a scroll step.
    if (picture1_.cacheKey() != ledsCanvasKey_ || scale != ledsScale_) {
        leds_ = DotLeds::render(picture1_, toQColor(backColor_), scale, std::move(leds_));
        ledsCanvasKey_ = picture1_.cacheKey();
        ledsScale_ = scale;
    }
    return leds_;
}

void ChimeiCtl_A::clearCanvas()
{
    picture1_.fill(toQColor(backColor_));
    update(clientRect());
}

void ChimeiCtl_A::resizeFrame(const QSize& size)
{
    picture2_ = size;
    resize(size);
    updateGeometry();
    update();
}

void ChimeiCtl_A::startScroll()
{
    scroll_.start(clock_->now());
    update(clientRect());
    scheduleTick();
}

void ChimeiCtl_A::stopScroll()
{
    scroll_.stop();
    tick_->stop();
    showTop(0);
}

void ChimeiCtl_A::scheduleTick()
{
    const qint64 now = clock_->now();
    switch (scroll_.state()) {
    case ChimeiScroll::State::Still:
        tick_->stop();
        break;
    case ChimeiScroll::State::Waiting:
        tick_->start(std::clamp<qint64>(scroll_.waitRemaining(now, scrollStartWait_), 1,
                                        std::numeric_limits<int>::max()));
        break;
    case ChimeiScroll::State::Moving:
        // The next tick comes when the canvas next moves by a whole pixel, and no
        // sooner than a display frame after this one.
        tick_->start(std::clamp<qint64>(scroll_.msToNextMove(now, track()), FrameIntervalMs,
                                        std::numeric_limits<int>::max()));
        break;
    }
}

void ChimeiCtl_A::showTop(int top)
{
    if (top == canvasTop_)
        return;
    canvasTop_ = top;
    update(clientRect());
}

int ChimeiCtl_A::borderWidth() const
{
    return appearance_ == 0 ? 1 : 2;
}

ChimeiScroll::Track ChimeiCtl_A::track() const
{
    return {speed_ / 200.0, picture1_.height(), picture2_.height(), scrollStartWait_};
}
