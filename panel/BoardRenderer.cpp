/*
 * Paints a BoardModel from back to front: background, cells, labels, clock if shown, then the
 * strip. Painting is done in board pixels, and the painter's scale decides the real resolution.
 * paint() serves any painter, while paintInto() keeps an image up to date by redrawing just the
 * touched part. A scaled copy of the board picture is kept between calls and renewed when the
 * picture or the scale changes.
 */
#include "panel/BoardRenderer.h"

#include "base/widgets/ColorConversion.h"
#include "base/widgets/PaintScale.h"
#include "panel/BoardModel.h"
#include "panel/PanelArtwork.h"

#include <QPainter>

// The model is held by reference, since a QObject cannot be copied, and must outlive the renderer.
BoardRenderer::BoardRenderer(const BoardModel& model) : m_model(model)
{
}

void BoardRenderer::paint(QPainter& painter, const QRect& exposed)
{
    paintBackground(painter, exposed);
    for (int k = 1; k <= BoardModel::CellCount; ++k)
        paintCell(painter, m_model.cell(k), BoardModel::cellRect(k).topLeft(), exposed);
    paintLabels(painter, exposed);
    if (m_model.clockShown())
        for (int i = 0; i < 2; ++i)
            paintCell(painter, m_model.clock(i), BoardModel::clockRect(i).topLeft(), exposed);
    const QRect strip = m_model.stripRect();
    if (strip.intersects(exposed)) {
        painter.save();
        painter.translate(strip.topLeft());
        // The strip paints from its own origin, so the exposed area is shifted back: with the
        // strip at (32, 25), board point (40, 30) becomes (8, 5).
        m_strip.paint(painter, m_model.strip(), exposed.translated(-strip.topLeft()));
        painter.restore();
    }
}

void BoardRenderer::paintBackground(QPainter& painter, const QRect& exposed)
{
    painter.save();
    // Intersecting keeps a clip already set by paintInto; replacing it would let the fill run over
    // pixels outside the touched area.
    painter.setClipRect(exposed, Qt::IntersectClip);
    painter.fillRect(QRect(QPoint(0, 0), BoardModel::Size), toQColor(BoardModel::BeyondPictureColor));
    const QImage& picture = m_model.picture();
    const qreal scale = PaintScale::of(painter);
    // Without a picture the plain fill remains. At scale one the picture is drawn directly,
    // otherwise from the kept scaled copy.
    if (picture.isNull()) {
    } else if (PaintScale::isOne(scale)) {
        painter.drawImage(0, 0, picture);
    } else {
        PaintScale::drawPixels(painter, QPointF(0, 0), QPoint(0, 0), scaledPicture(scale), scale);
    }
    painter.restore();
}

void BoardRenderer::paintCell(QPainter& painter, const DegitCell& cell, QPoint at, const QRect& exposed)
{
    const QRect place(at, cell.size());
    if (!place.intersects(exposed))
        return;
    painter.save();
    painter.translate(at);
    // Holds the cell to its own rectangle, so its drawing cannot spill onto neighbours.
    painter.setClipRect(QRect(QPoint(0, 0), cell.size()), Qt::IntersectClip);
    m_cells.paint(painter, cell.look(), cell.size(), (exposed & place).translated(-at));
    painter.restore();
}

void BoardRenderer::paintLabels(QPainter& painter, const QRect& exposed)
{
    painter.save();
    painter.setPen(toQColor(m_model.labelColor()));
    for (int k = 1; k <= BoardModel::CellCount; ++k) {
        const BoardModel::Label& label = m_model.label(k);
        const QRect place = BoardModel::labelRect(k);
        if (!label.visible || !place.intersects(exposed))
            continue;
        painter.setFont(label.font);
        painter.drawText(place, Qt::AlignCenter, label.text);
    }
    painter.restore();
}

QImage BoardRenderer::image(qreal scale)
{
    QImage image;
    // The null image never matches the wanted size, so the whole board is drawn.
    paintInto(image, scale, QRect(QPoint(0, 0), BoardModel::Size));
    return image;
}

QRect BoardRenderer::paintInto(QImage& picture, qreal scale, const QRect& area)
{
    const QSize size = (QSizeF(BoardModel::Size) * scale).toSize();
    // A picture of another size or format holds nothing reusable and is drawn whole. At scale 1.5
    // the size is 894 x 366.
    const bool fresh = picture.size() != size || picture.format() != QImage::Format_RGB32;
    if (fresh)
        picture = QImage(size, QImage::Format_RGB32);
    const QRect drawn = fresh ? picture.rect() : touchedPixels(area, scale).intersected(picture.rect());
    // Set before the painter is opened, so that it works in board pixels. The clip is divided by
    // the scale for the same reason.
    picture.setDevicePixelRatio(scale);
    QPainter painter(&picture);
    if (!fresh)
        painter.setClipRect(QRectF(QPointF(drawn.topLeft()) / scale, QSizeF(drawn.size()) / scale));
    // Everything is painted, held to the clip: the pixels inside come out as in a
    // picture drawn whole.
    paint(painter, QRect(QPoint(0, 0), BoardModel::Size));
    painter.end();
    // Reset so the caller gets an image counted in plain pixels, as the returned rectangle is.
    picture.setDevicePixelRatio(1);
    return drawn;
}

QRect BoardRenderer::touchedPixels(const QRect& area, qreal scale)
{
    // Whole device pixels, one more all round against rounding in the clip.
    const QRect pixels = QRectF(QPointF(area.topLeft()) * scale, QSizeF(area.size()) * scale).toAlignedRect();
    return pixels.adjusted(-1, -1, 1, 1);
}

const QImage& BoardRenderer::scaledPicture(qreal ratio)
{
    const QImage& picture = m_model.picture();
    // cacheKey() changes when the image's content does, so a new picture is noticed without
    // comparing pixels.
    if (m_scaled.isNull() || m_scaled.devicePixelRatio() != ratio || m_scaledKey != picture.cacheKey()) {
        // A built-in picture as drawn at the scale; a picture of the user's own smoothly
        // scaled.
        const QSize size = (QSizeF(picture.size()) * ratio).toSize();
        m_scaled = PanelArtwork::drawnAt(m_model.pictureFile(), picture.size(), ratio);
        if (m_scaled.isNull())
            m_scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The ratio also serves as the record of the scale this copy was made for, tested on the
        // next call.
        m_scaled.setDevicePixelRatio(ratio);
        m_scaledKey = picture.cacheKey();
    }
    return m_scaled;
}
