/*
 * Keeps running totals of characters, barcodes and painted pixels, and refuses an element that
 * would pass a limit. The area is charged last, after the other check has passed, so a refused
 * element costs nothing.
 */
#include "companion/DrawingBudget.h"

#include <QLineF>
#include <cmath>

namespace LVP4Res {

DrawingBudget::DrawingBudget(const QRect& preview)
    : m_preview(preview)
{
}

bool DrawingBudget::takeText(const QRect& rect, qsizetype characters)
{
    if (m_characters + characters > MaxCharacters || !takeArea(areaOnPreview(rect)))
        return false;
    m_characters += characters;
    return true;
}

bool DrawingBudget::takeBarcode(const QRect& rect)
{
    if (m_barcodes >= MaxBarcodes || !takeArea(areaOnPreview(rect)))
        return false;
    ++m_barcodes;
    return true;
}

bool DrawingBudget::takeBox(const QRect& rect)
{
    return takeArea(areaOnPreview(rect));
}

bool DrawingBudget::takeLine(const QPoint& from, const QPoint& to, int width)
{
    // The width is added to the length to allow for the line's ends: 100 long and 4 wide counts
    // (100 + 4) * 4 = 416 pixels, without clipping to the preview.
    const double length = QLineF(from, to).length() + width;
    return takeArea(qint64(std::ceil(length * width)));
}

bool DrawingBudget::takeArea(qint64 area)
{
    if (m_area + area > MaxArea)
        return false;
    m_area += area;
    return true;
}

qint64 DrawingBudget::areaOnPreview(const QRect& rect) const
{
    const QRect visible = rect.intersected(m_preview);
    return visible.isEmpty() ? 0 : qint64(visible.width()) * visible.height();
}

} // namespace LVP4Res
