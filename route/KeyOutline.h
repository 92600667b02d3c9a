#pragma once
// The rounded outline of a keypad key: the rounded rectangle (2, 2)-(28, 25) with
// 2 x 2 corner ellipses on a 30 x 27 key, scaled with a larger key.
#include <QBitmap>
#include <QSize>

class QWidget;

namespace KeyOutline {

inline constexpr QSize DesignSize{30, 27};

QBitmap Mask(const QSize& keySize);
// Applies the outline to the key's window and redraws it.
void Apply(QWidget* key);

} // namespace KeyOutline
