/*
 * Compares the positions of an unlit pattern and builds pictures of one position with its lit
 * character, kept in one table shared by all callers. uniformColumns tells whether the first
 * position can stand for the others, since tile copies only that one.
 */
#include "panel/DegitTiles.h"

#include <QHash>
#include <QPainter>

#include <cstring>

namespace DegitTiles {

namespace {

constexpr qsizetype MaxKept = 1024;

} // namespace

size_t qHash(const Key& key, size_t seed)
{
    return qHashMulti(seed, key.font, key.lit, key.unlit, key.back, key.ratio, key.character);
}

bool uniformColumns(const QImage& pattern, int width, int columns)
{
    if (width <= 0 || columns <= 0 || pattern.width() < width * columns
        || pattern.format() != QImage::Format_RGB32)
        return false;
    const std::size_t bytes = std::size_t(width) * sizeof(QRgb);
    for (int y = 0; y < pattern.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pattern.constScanLine(y));
        for (int c = 1; c < columns; ++c)
            if (std::memcmp(line, line + c * width, bytes) != 0)
                return false;
    }
    return true;
}

QImage tile(const Key& key, const QImage& pattern, int width, const QImage& glyph, QPoint offset)
{
    // A hit returns before pattern, width, glyph and offset are looked at, so equal keys must come
    // with equal values of these.
    static QHash<Key, QImage> tiles;
    if (const auto found = tiles.constFind(key); found != tiles.constEnd())
        return *found;
    if (tiles.size() > MaxKept)
        tiles.clear();
    QImage made = pattern.copy(0, 0, width, pattern.height());
    // At ratio 1 the offset counts the copy's own pixels, whatever ratio the pattern carried.
    made.setDevicePixelRatio(1.0);
    QPainter painter(&made);
    painter.drawImage(offset, glyph);
    painter.end();
    tiles.insert(key, made);
    return made;
}

} // namespace DegitTiles
