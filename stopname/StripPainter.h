#pragma once
// Draws the stop-name strip onto any painter at any scale: the frame with its border,
// and the canvas of dots pixel for pixel at a scale of one or as round LEDs at the
// scale elsewhere, each LED whole and exactly at its dot's place times the scale. The
// LEDs are kept until the canvas, its colour or the scale change, so that a scroll step
// only moves them.
#include <QImage>
#include <QPointF>
#include <QRect>

#include <vector>

class ChimeiStrip;
class QPainter;

class StripPainter {
public:
    // Draws the strip with its top-left at the painter's origin; exposed is the part
    // to draw, in strip pixels.
    void paint(QPainter& painter, const ChimeiStrip& strip, const QRect& exposed);

private:
    void paintLeds(QPainter& painter, const ChimeiStrip& strip, QPoint canvasAt, const QRect& client, qreal scale);
    // The canvas's LEDs at a scale, moved by offset device pixels (each way 0 to 1).
    const QImage& leds(const ChimeiStrip& strip, qreal scale, QPointF offset);

    // The canvas drawn as LEDs, in device pixels, for each part of a pixel the canvas's
    // corner lies off the device's grid (in DotLeds::Subpixels).
    struct Leds {
        QImage image;
        QPoint offset;
    };
    std::vector<Leds> m_leds;
    qint64 m_ledsCanvasKey = 0;
    qreal m_ledsScale = 1.0;
};
