#pragma once
// Opaque pictures of one position of a zoomed seven-segment cell: the unlit pattern
// under the position with a lit character drawn over it. Where every position's
// pattern is the same picture and each lit character stays inside its position, a
// repaint copies these instead of laying the pattern and then blending the character,
// and shows exactly the same pixels.
#include "base/widgets/ColorConversion.h"

#include <QImage>
#include <QPoint>

namespace DegitTiles {

// Whether the first columns positions, each width device pixels wide, of a zoomed
// cell's unlit pattern are all the same picture.
bool uniformColumns(const QImage& pattern, int width, int columns);

// What a tile shows: the face, the three colours, the scale and the lit character.
struct Key {
    int font; // a cell's number for its face and size
    OleColor lit;
    OleColor unlit;
    OleColor back;
    qreal ratio;
    char16_t character;
    bool operator==(const Key&) const = default;
};
size_t qHash(const Key& key, size_t seed);

// The tile for key: the pattern's first position, width device pixels wide, with the
// glyph's picture drawn over it at offset. Made once and kept.
QImage tile(const Key& key, const QImage& pattern, int width, const QImage& glyph, QPoint offset);

} // namespace DegitTiles
