#pragma once
// The strip's canvas drawn finer than one device pixel per canvas pixel: every lit dot
// becomes a round LED of its colour on the same grid, centred where its canvas pixel
// is, so that the strip looks like an LED board when the board is zoomed.
#include <QColor>
#include <QImage>

namespace DotLeds {

// LED diameter in canvas pixels: most of the 2-pixel dot pitch, with a gap between.
inline constexpr double Diameter = 1.6;

// The canvas in device pixels at scale device pixels per canvas pixel. Canvas pixels of
// the background colour stay background; every other pixel is a lit dot. A picture
// handed back in as reuse is drawn over when it has the size and format needed and is
// not shared, which spares a large picture being made afresh for every name.
QImage render(const QImage& canvas, QColor background, qreal scale, QImage reuse = QImage());

} // namespace DotLeds
