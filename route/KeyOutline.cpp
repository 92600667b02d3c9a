#include "route/KeyOutline.h"

#include <QPainter>
#include <QWidget>

namespace KeyOutline {

namespace {
constexpr QRect DesignRect{QPoint(2, 2), QPoint(27, 24)}; // right and bottom edges excluded
constexpr qreal CornerEllipse = 2.0;

// A key no larger than the design keeps the design's pixels; a larger one scales them.
QPointF scaleFor(const QSize& keySize)
{
    const qreal sx = keySize.width() > DesignSize.width() ? qreal(keySize.width()) / DesignSize.width() : 1.0;
    const qreal sy = keySize.height() > DesignSize.height() ? qreal(keySize.height()) / DesignSize.height() : 1.0;
    return {sx, sy};
}
} // namespace

QBitmap Mask(const QSize& keySize)
{
    QBitmap mask(keySize);
    mask.fill(Qt::color0);
    const QPointF s = scaleFor(keySize);
    const QRectF rect(DesignRect.left() * s.x(), DesignRect.top() * s.y(),
                      (DesignRect.width()) * s.x(), (DesignRect.height()) * s.y());
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(rect, CornerEllipse / 2 * s.x(), CornerEllipse / 2 * s.y());
    return mask;
}

void Apply(QWidget* key)
{
    key->setMask(Mask(key->size()));
    key->repaint();
}

} // namespace KeyOutline
