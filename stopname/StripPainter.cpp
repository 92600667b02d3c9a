#include "stopname/StripPainter.h"

#include "base/widgets/ColorConversion.h"
#include "base/Colors.h"
#include "stopname/ChimeiStrip.h"
#include "stopname/DotLeds.h"

#include <QPainter>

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
    // The background where the canvas does not cover the frame's inside (the canvas is
    // opaque) and the frame, unless the repaint lies inside the frame (a new name or a
    // scroll step): at a zoom, even clipped away they cost more than the LEDs.
    const QRegion background = QRegion(frame) - (QRect(canvasAt, strip.canvas().size()) & client);
    p.save();
    if (background.intersects(exposed)) {
        for (const QRect& r : background)
            p.fillRect(r, toQColor(strip.BackColor()));
        if (strip.Appearance() == 0)
            drawEdge(p, frame, Qt::black, Qt::black);
        else
            drawSunkenEdge(p, frame);
    }
    p.setClipRect(client, Qt::IntersectClip);
    const qreal scale = deviceScale(p);
    if (scale == 1.0) {
        p.drawImage(canvasAt, strip.canvas());
    } else {
        // The LEDs are drawn in device pixels, one to one, which is a plain copy.
        p.scale(1 / scale, 1 / scale);
        p.drawImage(QPointF(canvasAt) * scale, leds(strip, scale));
    }
    p.restore();
}

const QImage& StripPainter::leds(const ChimeiStrip& strip, qreal scale)
{
    // The canvas's key changes whenever the canvas does, so the LEDs are drawn again
    // only for a new name, colour or scale, never for a scroll step.
    const QImage& canvas = strip.canvas();
    if (canvas.cacheKey() != m_ledsCanvasKey || scale != m_ledsScale) {
        m_leds = DotLeds::render(canvas, toQColor(strip.BackColor()), scale, std::move(m_leds));
        m_ledsCanvasKey = canvas.cacheKey();
        m_ledsScale = scale;
    }
    return m_leds;
}
