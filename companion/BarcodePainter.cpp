/*
 * Encodes the data with libzint into a vector symbol and paints its rectangles stretched over the
 * target rectangle. Length, encoding result and symbol size are all checked before the first bar
 * is painted, so a refusal leaves the painter untouched. The symbol belongs to a smart pointer,
 * which releases it on every return path.
 */
#include "companion/BarcodePainter.h"

#include <QPainter>
#include <memory>
#include <zint.h>

namespace LVP4Res {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

int symbology(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Codabar: return BARCODE_CODABAR;
    case BarcodeType::Code39: return BARCODE_CODE39;
    case BarcodeType::Code128: return BARCODE_CODE128;
    }
    return BARCODE_CODE128;
}

// The longest data handed to the encoder; ticket barcodes carry a few digits.
constexpr qsizetype MaxData = 64;

// Bars are snapped to whole pixels so that narrow and wide bars stay distinct.
void drawBars(QPainter& painter, const QRect& rect, const zint_vector& vector,
              const QColor& colour)
{
    // Both edges are scaled and rounded, not the width, so rounding errors do not add up across
    // the symbol: at 1.5 pixels per unit, a bar from 2 to 3 gets left 3 and right 5.
    const double sx = rect.width() / double(vector.width);
    const double sy = rect.height() / double(vector.height);
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next) {
        const int left = rect.x() + qRound(r->x * sx);
        const int right = rect.x() + qRound((r->x + r->width) * sx);
        const int top = rect.y() + qRound(r->y * sy);
        const int bottom = rect.y() + qRound((r->y + r->height) * sy);
        if (right > left && bottom > top)
            painter.fillRect(QRect(left, top, right - left, bottom - top), colour);
    }
}

} // namespace

bool drawBarcode(QPainter& painter, const QRect& rect, BarcodeType type, const QColor& colour,
                 const QByteArray& data)
{
    if (data.isEmpty() || data.size() > MaxData)
        return false;
    const Symbol symbol(ZBarcode_Create());
    if (!symbol)
        return false;
    symbol->symbology = symbology(type);
    symbol->show_hrt = 0;
    symbol->input_mode = DATA_MODE;
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
        int(data.size()), 0);
    // Results below ZINT_ERROR are only warnings and still come with a symbol. The size checks
    // also protect the divisions in drawBars.
    if (result >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0
        || symbol->vector->height <= 0)
        return false;
    drawBars(painter, rect, *symbol->vector, colour);
    return true;
}

} // namespace LVP4Res
