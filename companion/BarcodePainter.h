#pragma once
// Draws one barcode, encoded by libzint, into a rectangle of a painter.
#include "companion/TicketLayout.h"

class QPainter;

namespace LVP4Res {

// False (and nothing drawn) when the data cannot be encoded in that symbology.
bool drawBarcode(QPainter& painter, const QRect& rect, BarcodeType type, const QColor& colour,
                 const QByteArray& data);

} // namespace LVP4Res
