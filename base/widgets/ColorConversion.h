#pragma once
// The colours of the settings and the controls as Qt colours and back.
#include "base/Colors.h"

#include <QColor>

inline QColor toQColor(OleColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline OleColor toOleColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}
