#include "base/Cp932Cells.h"

#include "base/Cp932Table.h"

#include <algorithm>

namespace Cp932 {

namespace {

bool isSingleByteAt(QByteArrayView bytes, qsizetype i)
{
    return i < bytes.size() && !isLeadByte(static_cast<unsigned char>(bytes[i]));
}

// Bytes in the cell that starts at i.
qsizetype cellLength(QByteArrayView bytes, qsizetype i)
{
    if (!isSingleByteAt(bytes, i))
        return std::min<qsizetype>(2, bytes.size() - i);
    return isSingleByteAt(bytes, i + 1) ? 2 : 1;
}

} // namespace

QList<QByteArrayView> stripCells(QByteArrayView bytes)
{
    QList<QByteArrayView> cells;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype n = cellLength(bytes, i);
        cells.append(bytes.sliced(i, n));
        i += n;
    }
    return cells;
}

bool pairsAreCells(QByteArrayView bytes)
{
    if (bytes.size() == 1)
        return true;
    // Every cell holds at most two bytes, so as many cells as pairs means all are pairs.
    return bytes.size() % 2 == 0 && stripCells(bytes).size() == bytes.size() / 2;
}

} // namespace Cp932
