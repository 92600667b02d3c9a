#include "stopname/StripPainter.h"

#include "base/widgets/ColorConversion.h"
#include "base/Colors.h"
#include "stopname/ChimeiStrip.h"
#include "stopname/DotLeds.h"

#include <QPainter>

#include <cmath>
#include <utility>

namespace {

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

// Device positions this close to a whole pixel are on it: what a scale leaves of
// rounding.
constexpr qreal OnAPixel = 1e-6;

// Device pixels per logical pixel of what the painter draws on. A widget rendered into
// a picture of a higher device pixel ratio paints through a scaling painter while the
// widget itself reports its screen's ratio, so the painter's scale is the one to use.
qreal deviceScale(const QPainter& p)
{
    return qAbs(p.deviceTransform().m11());
}

} // namespace

void StripPainter::paint(QPainter& p, const ChimeiStrip& strip, const QRect& exposed)
{
    const QRect frame(QPoint(0, 0), strip.frameSize());
    const QRect client = strip.clientRect();
    const QPoint canvasAt = client.topLeft() + QPoint(0, strip.canvasTop());
    const qreal scale = deviceScale(p);
    const bool pixelForPixel = scale == 1.0;
    // The background where the canvas does not cover the frame's inside (the canvas is
    // opaque pixel for pixel; its LEDs are not) and the frame, unless the repaint lies
    // inside what the canvas covers (a new name or a scroll step).
    QRegion background(frame);
    if (pixelForPixel)
        background -= QRect(canvasAt, strip.canvas().size()) & client;
    p.save();
    if (background.intersects(exposed)) {
        for (const QRect& r : background)
            p.fillRect(r, toQColor(strip.BackColor()));
        if (strip.Appearance() == 0)
            drawEdge(p, frame, Qt::black, Qt::black);
        else
            drawSunkenEdge(p, frame);
    }
    if (pixelForPixel) {
        p.setClipRect(client, Qt::IntersectClip);
        p.drawImage(canvasAt, strip.canvas());
    } else {
        paintLeds(p, strip, canvasAt, client, scale);
    }
    p.restore();
}

void StripPainter::paintLeds(QPainter& p, const ChimeiStrip& strip, QPoint canvasAt, const QRect& client, qreal scale)
{
    // The LEDs are drawn in device pixels, one to one, which is a plain copy. The
    // canvas's corner seldom falls on a device pixel at a scale that is not whole: the
    // LEDs are drawn moved by the rest, so that each stands exactly where its dot is.
    const QTransform toDevice = p.deviceTransform();
    const QPointF at = toDevice.map(QPointF(canvasAt));
    const QPoint whole(int(std::floor(at.x() + OnAPixel)), int(std::floor(at.y() + OnAPixel)));
    const QImage& image = leds(strip, scale, at - QPointF(whole));
    // They show through the frame's inside, and the outer dots' LEDs reach over its
    // inner edge whole.
    const qreal reach = DotLeds::Overhang * scale;
    const QRectF inside = toDevice.mapRect(QRectF(client)).adjusted(-reach, -reach, reach, reach);
    const QRect shown(QPoint(int(std::floor(inside.left() + OnAPixel)), int(std::floor(inside.top() + OnAPixel))),
                      QPoint(int(std::ceil(inside.right() - OnAPixel)) - 1, int(std::ceil(inside.bottom() - OnAPixel)) - 1));
    p.setWorldTransform(toDevice.inverted() * p.worldTransform());
    p.setClipRect(shown, Qt::IntersectClip);
    const int margin = DotLeds::margin(scale);
    p.drawImage(whole - QPoint(margin, margin), image);
}

const QImage& StripPainter::leds(const ChimeiStrip& strip, qreal scale, QPointF offset)
{
    // The canvas's key changes whenever the canvas does, so the LEDs are drawn again
    // only for a new name, colour or scale, never for a scroll step. At a scale that
    // is not whole a scroll step moves the canvas by a different part of a pixel, of
    // which there are a few: the LEDs are kept for each.
    const QImage& canvas = strip.canvas();
    QImage reuse;
    if (canvas.cacheKey() != m_ledsCanvasKey || scale != m_ledsScale) {
        if (!m_leds.empty())
            reuse = std::move(m_leds.front().image);
        m_leds.clear();
        m_ledsCanvasKey = canvas.cacheKey();
        m_ledsScale = scale;
    }
    const QPoint part(int(std::lround(offset.x() * DotLeds::Subpixels)), int(std::lround(offset.y() * DotLeds::Subpixels)));
    for (const Leds& kept : m_leds)
        if (kept.offset == part)
            return kept.image;
    m_leds.push_back({DotLeds::render(canvas, toQColor(strip.BackColor()), scale, QPointF(part) / DotLeds::Subpixels,
                                      std::move(reuse)),
                      part});
    return m_leds.back().image;
}
