#include "panel/DegitPainter.h"

#include "base/widgets/ColorConversion.h"
#include "base/widgets/PaintScale.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// More than the few faces, colours and scales a board shows at once; the kept
// pictures start afresh when they are reached.
constexpr qsizetype MaxPatterns = 64;
constexpr qsizetype MaxGlyphs = 1024;

// The bounds of the pixels of a picture with any ink (alpha above zero).
QRect inkOf(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

qreal baselineOf(const DegitCell::Look& look)
{
    return -1 + look.ascent;
}

} // namespace

size_t qHash(const DegitPainter::PatternKey& key, size_t seed)
{
    return qHashMulti(seed, key.font, key.back, key.base, key.positions, key.size.width(), key.size.height(),
                      key.scale);
}

size_t qHash(const DegitPainter::GlyphKey& key, size_t seed)
{
    return qHashMulti(seed, key.font, key.colour, key.scale, key.character);
}

// The background with the unlit "8" in every position, scale device pixels per pixel,
// kept until the colours, positions, font or size change.
const QImage& DegitPainter::pattern(const DegitCell::Look& look, QSize size, qreal scale)
{
    const PatternKey key{look.font.key(), look.backColor, look.baseForeColor, look.positions, size, scale};
    if (auto found = m_patterns.constFind(key); found != m_patterns.constEnd())
        return *found;
    if (m_patterns.size() >= MaxPatterns)
        m_patterns.clear();
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(toQColor(look.backColor));
    QPainter painter(&image);
    painter.setFont(look.font);
    painter.setPen(toQColor(look.baseForeColor));
    painter.drawText(QPointF(0, baselineOf(look)), QString(look.positions, QLatin1Char('8')));
    painter.end();
    return *m_patterns.insert(key, image);
}

QImage DegitPainter::picture(const DegitCell::Look& look, QSize size)
{
    QImage target = pattern(look, size, 1.0).copy();
    // Spaces light no segment: a value of only spaces shows the unlit pattern alone.
    if (look.lit.trimmed().isEmpty())
        return target;
    QPainter painter(&target);
    painter.setFont(look.font);
    painter.setPen(toQColor(look.degitForeColor));
    painter.drawText(QPointF(size.width() - look.litWidth, baselineOf(look)), look.lit);
    return target;
}

void DegitPainter::paint(QPainter& painter, const DegitCell::Look& look, QSize size, const QRect& area)
{
    const qreal scale = PaintScale::of(painter);
    if (PaintScale::isOne(scale))
        painter.drawImage(0, 0, picture(look, size));
    else
        paintScaled(painter, look, size, scale, area);
}

// Lays the pattern at the scale, then blends every lit character that reaches into
// the area.
void DegitPainter::paintScaled(QPainter& painter, const DegitCell::Look& look, QSize size, qreal scale,
                               const QRect& area)
{
    const QImage& unlit = pattern(look, size, scale);
    const QRect onPattern =
        QRectF(QPointF(area.topLeft()) * scale, QSizeF(area.size()) * scale).toAlignedRect() & unlit.rect();
    if (onPattern.isEmpty())
        return;
    PaintScale::DevicePixels device(painter, QPointF(0, 0), scale);
    device.draw(onPattern.topLeft(), unlit, onPattern);
    for (qsizetype i = 0; i < look.lit.size(); ++i) {
        const Glyph& glyph = litGlyph(look, look.lit[i], scale);
        const QPoint at = QPoint(qRound((size.width() - look.litWidth + i * qreal(look.advance)) * scale), 0) + glyph.offset;
        if (!glyph.image.isNull() && QRect(at, glyph.image.size()).intersects(onPattern))
            device.draw(at, glyph.image);
    }
}

// One lit character at a scale, in device pixels: the picture of its ink and where
// that lies from the top-left of the character's position.
const DegitPainter::Glyph& DegitPainter::litGlyph(const DegitCell::Look& look, QChar c, qreal scale)
{
    const GlyphKey key{look.font.key(), look.degitForeColor, scale, c.unicode()};
    if (auto found = m_glyphs.constFind(key); found != m_glyphs.constEnd())
        return *found;
    if (m_glyphs.size() >= MaxGlyphs)
        m_glyphs.clear();
    const qreal baseline = baselineOf(look);
    const QRectF ink = QFontMetricsF(look.font).boundingRect(c).translated(0, baseline).adjusted(-1, -1, 1, 1);
    const QRect pixels = QRectF(ink.topLeft() * scale, ink.size() * scale).toAlignedRect();
    Glyph glyph{QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied), pixels.topLeft()};
    glyph.image.fill(Qt::transparent);
    QPainter painter(&glyph.image);
    painter.translate(-pixels.topLeft());
    painter.scale(scale, scale);
    painter.setFont(look.font);
    painter.setPen(toQColor(look.degitForeColor));
    painter.drawText(QPointF(0, baseline), QString(c));
    painter.end();
    // Only the pixels with ink are kept: the rest would be drawn for nothing, over the
    // neighbouring characters too.
    const QRect inked = inkOf(glyph.image);
    glyph = inked.isEmpty() ? Glyph{} : Glyph{glyph.image.copy(inked), glyph.offset + inked.topLeft()};
    return *m_glyphs.insert(key, glyph);
}
