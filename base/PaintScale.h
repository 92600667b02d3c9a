#pragma once
// How many device pixels one logical pixel covers where a painter draws: the device
// pixel ratio of the real target (a high-resolution screen, an image rendered at a
// zoom) times any scaling of the painter itself. A widget painted through
// QWidget::render reports its own window's ratio from painter.device(), so the scale
// is read from the transform that actually reaches the device.
#include <QPaintEngine>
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

// Draws a picture made at the painter's scale (its pixel ratio the scale) with its
// top-left at the logical point at, pixel for pixel where the painter allows: a
// painter that only scales and moves, onto a device of its own ratio one (as when a
// zoomed board is drawn). Elsewhere the painter places it as any picture.
inline void drawScaledPicture(QPainter& painter, QPointF at, const QImage& picture)
{
    const QTransform t = painter.deviceTransform();
    const bool direct = t.type() <= QTransform::TxScale && painter.paintEngine()
        && painter.paintEngine()->paintDevice() && painter.paintEngine()->paintDevice()->devicePixelRatioF() == 1.0;
    if (!direct) {
        painter.drawImage(at, picture);
        return;
    }
    const QPointF device = t.map(at);
    const QImage pixels(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                        picture.format());
    // A world transform whose whole mapping to the device is a move to the picture's
    // place (the device mapping is the world transform followed by the painter's own).
    const QTransform onlyMove = QTransform::fromTranslate(std::round(device.x()), std::round(device.y()));
    painter.save();
    painter.setWorldTransform(onlyMove * t.inverted() * painter.worldTransform());
    painter.drawImage(QPointF(0, 0), pixels);
    painter.restore();
}

} // namespace PaintScale
