/*
 * Works out once where the board sits in a video frame, then copies pictures there, touching as
 * few pixels as it can.
 */
#include "render/FrameLayout.h"

#include <QPainter>
#include <algorithm>

namespace {

// Codecs with halved colour planes need even sides: 641 becomes 642.
int evenUp(int n)
{
    return n + n % 2;
}

} // namespace

FrameLayout::FrameLayout(QSize board, std::optional<int> zoom, std::optional<QSize> size, bool alpha)
    : m_alpha(alpha)
{
    if (!size) {
        m_scale = zoom.value_or(1);
        m_target = QRect(QPoint(0, 0), board * zoom.value_or(1));
        m_frame = QSize(evenUp(m_target.width()), evenUp(m_target.height()));
        return;
    }
    m_frame = *size;
    // An 800 x 300 board in 1920 x 1080 gets min(2.4, 3.6) = 2.4, so it is 1920 x 720 with 180
    // rows free above and below.
    m_scale = std::min(qreal(size->width()) / board.width(), qreal(size->height()) / board.height());
    const QSize fitted = (QSizeF(board) * m_scale).toSize().boundedTo(*size);
    m_target = QRect(QPoint((size->width() - fitted.width()) / 2, (size->height() - fitted.height()) / 2), fitted);
}

QRect FrameLayout::placeInto(QImage& frame, const QImage& picture, const QRect& redrawn) const
{
    const bool fresh = frame.size() != m_frame || frame.format() != QImage::Format_ARGB32_Premultiplied;
    if (fresh) {
        frame = QImage(m_frame, QImage::Format_ARGB32_Premultiplied);
        frame.fill(m_alpha ? QColor(Qt::transparent) : QColor(Qt::black));
    }
    if (!fresh && redrawn.isEmpty())
        return QRect();
    QImage source = picture;
    // With another ratio QPainter would measure the picture in logical units; the rectangles here
    // are in pixels.
    source.setDevicePixelRatio(1);
    // The board is opaque: its place is drawn over, whatever the frame held.
    if (source.size() != m_target.size()) {
        // Smoothing blends neighbouring pixels, so the whole board is drawn again rather than the
        // redrawn part.
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(m_target, source);
        return fresh ? frame.rect() : m_target;
    }
    const QRect part = fresh ? source.rect() : redrawn.intersected(source.rect());
    if (part.isEmpty())
        return QRect();
    // A fresh frame reports all its pixels, because the fill changed the margins too.
    QPainter(&frame).drawImage(m_target.topLeft() + part.topLeft(), source, part);
    return fresh ? frame.rect() : part.translated(m_target.topLeft());
}
