#pragma once
// Draws the stop-name strip onto any painter at any scale: the frame with its border,
// and the canvas of dots pixel for pixel at a scale of one or as round LEDs at the
// scale elsewhere. The LEDs are kept until the canvas, its colour or the scale change,
// so that a scroll step only moves them.
#include <QImage>
#include <QRect>

class ChimeiStrip;
class QPainter;

class StripPainter {
public:
    // Draws the strip with its top-left at the painter's origin; exposed is the part
    // to draw, in strip pixels.
    void paint(QPainter& painter, const ChimeiStrip& strip, const QRect& exposed);

private:
    const QImage& leds(const ChimeiStrip& strip, qreal scale);

    QImage m_leds;                    // the canvas drawn as LEDs, in device pixels
    qint64 m_ledsCanvasKey = 0;
    qreal m_ledsScale = 1.0;
};
