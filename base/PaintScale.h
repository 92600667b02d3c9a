#pragma once
// How many device pixels one logical pixel covers where a painter draws: the device
// pixel ratio of the real target (a high-resolution screen, an image rendered at a
// zoom) times any scaling of the painter itself. A widget painted through
// QWidget::render reports its own window's ratio from painter.device(), so the scale
// is read from the transform that actually reaches the device.
#include <QPainter>
#include <cmath>

namespace PaintScale {

inline qreal of(const QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    return std::hypot(t.m11(), t.m12());
}

// True when drawing at this scale is drawing pixel for pixel.
inline bool isOne(qreal scale)
{
    return std::abs(scale - 1.0) < 1e-6;
}

} // namespace PaintScale
