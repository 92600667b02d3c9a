#pragma once
// The strip's canvas drawn finer than one device pixel per canvas pixel: every lit dot
// becomes a round LED of its colour on the same grid, centred where its canvas pixel
// is, so that the strip looks like an LED board when the board is zoomed.
#include <QColor>
#include <QImage>
#include <QPointF>

namespace DotLeds {

// Fractions of a device pixel to which LED centres are rounded; at whole-number scales
// the centres fall on whole or half pixels, and at scales of quarters on eighths, which
// this keeps exact.
inline constexpr int Subpixels = 8;

// LED diameter in canvas pixels: most of the 2-pixel dot pitch, with a gap between.
inline constexpr double Diameter = 1.6;
// How far an LED reaches beyond its canvas pixel on every side, in canvas pixels: the
// LEDs of the outermost dots reach that far over whatever borders the canvas.
inline constexpr double Overhang = (Diameter - 1) / 2;

// How many device pixels the LEDs' picture reaches beyond the canvas on every side at a
// scale, so that the LEDs of the outermost dots are whole in it.
int margin(qreal scale);

// The LEDs of the canvas in device pixels at scale device pixels per canvas pixel, on
// a transparent picture (premultiplied alpha) whose corner lies margin(scale) device
// pixels above and left of the canvas's. Canvas pixels of the background colour are
// unlit; every other pixel is a lit dot. Each LED is centred on its canvas pixel's
// centre times the scale, moved by offset device pixels (the part of a pixel by which
// the canvas's corner lies off the device's grid, so that LEDs stand exactly where
// their dots are). A picture handed back in as reuse is drawn over when it has the size
// and format needed and is not shared, which spares a large picture being made afresh
// for every name.
QImage render(const QImage& canvas, QColor background, qreal scale, QPointF offset = QPointF(),
              QImage reuse = QImage());

} // namespace DotLeds
