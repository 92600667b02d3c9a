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

// Draws pixels made at the painter's scale, their top-left offset device pixels from
// the logical point at: pixel for pixel where the painter allows (a painter that only
// scales and moves, onto a device of its own ratio one, as when a zoomed board is
// drawn); elsewhere the painter places them as a picture of that scale.
inline void drawPixels(QPainter& painter, QPointF at, QPoint offset, const QImage& pixels, qreal scale)
{
    QImage view(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), pixels.format());
    const QTransform t = painter.deviceTransform();
    const QPaintEngine* engine = painter.paintEngine();
    const bool direct = t.type() <= QTransform::TxScale && engine && engine->paintDevice()
        && engine->paintDevice()->devicePixelRatioF() == 1.0;
    if (!direct) {
        view.setDevicePixelRatio(scale);
        painter.drawImage(at + QPointF(offset) / scale, view);
        return;
    }
    const QPointF device = t.map(at);
    // A world transform whose whole mapping to the device is a move to the pixels'
    // place (the device mapping is the world transform followed by the painter's own).
    const QTransform onlyMove = QTransform::fromTranslate(std::round(device.x()) + offset.x(),
                                                          std::round(device.y()) + offset.y());
    painter.save();
    painter.setWorldTransform(onlyMove * t.inverted() * painter.worldTransform());
    painter.drawImage(QPointF(0, 0), view);
    painter.restore();
}

} // namespace PaintScale
