/*
 * Paints the board picture over a plain fill, directly at a scale of one and otherwise from a
 * smoothly scaled copy, which is made on first need and kept for one ratio at a time.
 */
#include "panel/BoardSurface.h"

#include "base/widgets/PaintScale.h"

#include <QPaintEvent>

BoardSurface::BoardSurface(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BoardSurface"));
    // Qt erases nothing beforehand, so the fill in paintEvent has to cover what is exposed.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardSurface::setPicture(const QImage& picture)
{
    m_picture = picture;
    // scaledPicture compares only ratios, so a copy left here would keep showing the old picture.
    m_scaled = QImage();
    update();
}

const QImage& BoardSurface::scaledPicture(qreal ratio)
{
    if (m_scaled.isNull() || m_scaled.devicePixelRatio() != ratio) {
        m_scaled = m_picture.scaled((QSizeF(m_picture.size()) * ratio).toSize(), Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
        // Also the ratio the check above compares: an 800x600 picture at 1.5 is kept as 1200x900
        // pixels.
        m_scaled.setDevicePixelRatio(ratio);
    }
    return m_scaled;
}

void BoardSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const qreal ratio = PaintScale::of(painter);
    QRegion region = event->region();
    if (!PaintScale::isOne(ratio)) {
        // Drawn into a zoomed picture, the face is not spared beneath its opaque
        // children (the cells, the strip); leave out what they cover anyway.
        for (QObject* child : children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && !widget->isHidden() && widget->testAttribute(Qt::WA_OpaquePaintEvent))
                region -= widget->geometry();
        }
        if (region.isEmpty())
            return;
    }
    // Keeps both the fill and the picture off the children subtracted above.
    painter.setClipRegion(region);
    painter.fillRect(rect(), m_beyond);
    if (m_picture.isNull())
        return;
    if (PaintScale::isOne(ratio))
        painter.drawImage(0, 0, m_picture);
    else
        PaintScale::drawPixels(painter, QPointF(0, 0), QPoint(0, 0), scaledPicture(ratio), ratio);
}
