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

// Draws pictures of pixels made at the painter's scale, each offset device pixels from
// the logical point at: pixel for pixel where the painter allows (a painter that only
// scales and moves, onto a device of its own ratio one, as when a zoomed board is
// drawn); elsewhere the painter places them as pictures of that scale. The painter is
// set up once for all the pictures drawn while this lives.
class DevicePixels {
public:
    DevicePixels(QPainter& painter, QPointF at, qreal scale)
        : m_painter(painter), m_at(at), m_scale(scale)
    {
        const QTransform t = painter.deviceTransform();
        const QPaintEngine* engine = painter.paintEngine();
        m_direct = t.type() <= QTransform::TxScale && engine && engine->paintDevice()
            && engine->paintDevice()->devicePixelRatioF() == 1.0;
        if (!m_direct)
            return;
        const QPointF device = t.map(at);
        // A world transform whose whole mapping to the device is a move to the pixels'
        // place (the device mapping is the world transform followed by the painter's own).
        const QTransform onlyMove = QTransform::fromTranslate(std::round(device.x()), std::round(device.y()));
        painter.save();
        painter.setWorldTransform(onlyMove * t.inverted() * painter.worldTransform());
    }
    ~DevicePixels()
    {
        if (m_direct)
            m_painter.restore();
    }
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

    // Draws the pixels of source (all of them by default) with their top-left offset
    // device pixels from the logical point given at construction.
    void draw(QPoint offset, const QImage& pixels, QRect source = QRect())
    {
        if (source.isNull())
            source = pixels.rect();
        if (m_direct) {
            m_painter.drawImage(QRectF(offset, source.size()), pixels, QRectF(source));
            return;
        }
        m_painter.drawImage(QRectF(m_at + QPointF(offset) / m_scale, QSizeF(source.size()) / m_scale), pixels,
                            QRectF(source));
    }

private:
    QPainter& m_painter;
    QPointF m_at;
    qreal m_scale;
    bool m_direct = false;
};

// One picture of pixels drawn as DevicePixels draws it.
inline void drawPixels(QPainter& painter, QPointF at, QPoint offset, const QImage& pixels, qreal scale)
{
    DevicePixels(painter, at, scale).draw(offset, pixels);
}

} // namespace PaintScale
