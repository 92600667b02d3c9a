#pragma once
// How the code-page-932 form of a stop name is cut into the strip's 16 x 16-dot cells:
// by character, so that no cell holds half of one.
#include <QByteArrayView>
#include <QList>

namespace Cp932 {

// The cells of bytes, as views into them, in order: a two-byte character is a cell of
// its own; single-byte characters pair into a cell; a single-byte character left alone
// before a two-byte one, or at the end, is a cell of its own. A lead byte at the very
// end without its trail byte is a cell of its own too.
QList<QByteArrayView> stripCells(QByteArrayView bytes);

// True when cutting bytes into plain byte pairs from the start gives the same cells:
// an even number of bytes whose every pair is whole characters, or a single byte. Names
// for which this is false come out broken where a name is cut by byte pairs.
bool pairsAreCells(QByteArrayView bytes);

} // namespace Cp932
