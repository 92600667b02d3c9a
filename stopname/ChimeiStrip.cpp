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
constexpr QSize InitialFrame(37, 196);
constexpr QSize FlatFrame(35, 185);
constexpr QSize RaisedFrame(37, 195);
constexpr qint64 FrameIntervalMs = 16;   // about one display frame

} // namespace

ChimeiStrip::ChimeiStrip(QObject* parent)
    : QObject(parent)
    , picture1_(CanvasWidth, ChimeiLayout::StripHeight, QImage::Format_RGB32)
    , picture2_(InitialFrame)
{
    setClock(ownClock_);
    clearCanvas();
}


void ChimeiStrip::setBackColor(OleColor c)
{
    backColor_ = c;
    clearCanvas();
    emit PropertyChanged(ChimeiProperties::BackColorName);
}


void ChimeiStrip::setForeColor(OleColor c)
{
    foreColor_ = c;
    emit PropertyChanged(ChimeiProperties::ForeColorName);
}



void ChimeiStrip::setSpeed(std::int16_t s)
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


void ChimeiStrip::setScrollStartWait(std::int32_t ms)
{
    scrollStartWait_ = ms;
    emit PropertyChanged(ChimeiProperties::ScrollStartWaitName);
    if (scroll_.state() == ChimeiScroll::State::Waiting)
        scheduleTick();
}


void ChimeiStrip::setMode(std::int16_t m)
{
    mode_ = m;
    emit PropertyChanged(ChimeiProperties::ModeName);
}


void ChimeiStrip::setAppearance(std::int16_t a)
{
    appearance_ = a;
    emit PropertyChanged(ChimeiProperties::AppearanceName);
    clearCanvas();
    resizeFrame(a == 0 ? FlatFrame : RaisedFrame);
}


void ChimeiStrip::setFontMode(std::int16_t m)
{
    fontMode_ = m;
    emit PropertyChanged(ChimeiProperties::FontModeName);
}


void ChimeiStrip::setFontBold(bool on)
{
    fontBold_ = on;
    emit PropertyChanged(ChimeiProperties::FontBoldName);
}


bool ChimeiStrip::drawCell(int x, int y, const QString& text)
{
    const DotPattern dots = cells_.dots(glyph_, text, fontMode_, fontBold_, verticalForms_);
    if (dots.isEmpty())
        return false;
    DotGlyph::paint(picture1_, x, y, dots, foreColor_);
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
    const ChimeiLayout::Placement place = ChimeiLayout::forCells(int(placed), mode_);
    if (picture1_.height() != place.canvasHeight) {
        picture1_ = QImage(CanvasWidth, place.canvasHeight, QImage::Format_RGB32);
        picture1_.fill(toQColor(backColor_));
    }
    for (qsizetype i = 0; i < cells.size(); ++i)
        drawCell(ChimeiLayout::CellLeft, place.firstTop + place.pitch * int(i), Cp932::toUnicode(cells[i]));
    emit changed(canvasArea());
    if (place.scrolls)
        startScroll();
}

QRect ChimeiStrip::clientRect() const
{
    const int b = borderWidth();
    return QRect(QPoint(0, 0), picture2_).adjusted(b, b, -b, -b);
}

void ChimeiStrip::setClock(Clock& clock)
{
    clock_ = &clock;
    tick_ = std::make_unique<ClockTimer>(clock);
    tick_->setSingleShot(true);
    connect(tick_.get(), &ClockTimer::timeout, this, &ChimeiStrip::advanceScroll);
    if (scroll_.state() != ChimeiScroll::State::Still) {
        scroll_.start(clock.now());
        scheduleTick();
    }
}

void ChimeiStrip::advanceScroll()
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

void ChimeiStrip::clearCanvas()
{
    picture1_.fill(toQColor(backColor_));
    emit changed(canvasArea());
}

void ChimeiStrip::resizeFrame(const QSize& size)
{
    picture2_ = size;
    emit frameResized(size);
    emit changed(QRect(QPoint(0, 0), size));
}

void ChimeiStrip::startScroll()
{
    scroll_.start(clock_->now());
    emit changed(canvasArea());
    scheduleTick();
}

void ChimeiStrip::stopScroll()
{
    scroll_.stop();
    tick_->stop();
    showTop(0);
}

void ChimeiStrip::scheduleTick()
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

void ChimeiStrip::showTop(int top)
{
    if (top == canvasTop_)
        return;
    canvasTop_ = top;
    emit changed(canvasArea());
}

QRect ChimeiStrip::canvasArea() const
{
    // The LEDs of the outermost dots reach over the frame's inner edge at a scale.
    return clientRect().adjusted(-1, -1, 1, 1);
}

int ChimeiStrip::borderWidth() const
{
    return appearance_ == 0 ? 1 : 2;
}

ChimeiScroll::Track ChimeiStrip::track() const
{
    return {speed_ / 200.0, picture1_.height(), picture2_.height(), scrollStartWait_};
}
