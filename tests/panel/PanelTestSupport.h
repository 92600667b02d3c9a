#pragma once
// Reading a seven-segment cell back from its pixels, and driving modal dialogs.
#include "ModalDriver.h"
#include "panel/Q_Degit.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

namespace PanelTest {

// The characters a cell can show; ' ' is a position with only the unlit pattern.
inline const QString ReadableChars = QStringLiteral("0123456789- ");

// Whether two pictures of the same size differ in no channel of any pixel by more than
// tolerance (the rounding of two ways of blending the same drawing); the first pixel
// that does is reported.
inline bool sameWithin(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance) {
                qWarning("pixel %d,%d: %08x against %08x", x, y, p, q);
                return false;
            }
        }
    }
    return true;
}

// The picture of one position of a cell.
inline QImage positionImage(const Q_Degit& cell, int position)
{
    const int pitch = Q_Degit::sizeClass(cell.DegitSize()).pitch;
    return cell.picture().copy(position * pitch, 0, pitch, cell.height());
}

// How a single position looks when it shows c, in the same face, size and colours.
inline QImage referenceImage(const Q_Degit& like, QChar c)
{
    Q_Degit one;
    one.setDegitStyle(like.DegitStyle());
    one.setDegitSize(like.DegitSize());
    one.setKeta(1);
    one.setBackColor(like.BackColor());
    one.setBaseForeColor(like.BaseForeColor());
    one.setDegitForeColor(like.DegitForeColor());
    one.setZeroMode(-1); // shows every value as it is
    one.setValue(Variant(QString(c)));
    return one.picture();
}

// What the cell shows, read from its picture position by position: each position is
// compared with the reference pictures of every readable character ('?' if none fits).
inline QString readCell(const Q_Degit& cell)
{
    QString shown;
    for (int position = 0; position < cell.Keta(); ++position) {
        const QImage image = positionImage(cell, position);
        QChar read = QLatin1Char('?');
        for (QChar c : ReadableChars) {
            if (image == referenceImage(cell, c)) {
                read = c;
                break;
            }
        }
        shown += read;
    }
    return shown;
}

// The pixel in the middle bar of a position at the board's size class: lit colour when
// the position shows "8" or "-", unlit colour when it shows only the pattern.
inline QRgb middleBarPixel(const Q_Degit& cell, int position)
{
    return cell.picture().pixel(position * 13 + 6, 9);
}

using ::whenModal;

} // namespace PanelTest
