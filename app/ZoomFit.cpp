/*
 * Works out the largest whole zoom from the board's full-screen scale for a given space, and words
 * the messages about zooms that do not fit.
 */
#include "app/ZoomFit.h"

#include "panel/Form1.h"

#include <QScreen>
#include <algorithm>

namespace ZoomFit {

// The cast cuts the fraction off: a scale of 2.9 gives 2, as rounding up would overrun the room.
int largestFor(QSize room)
{
    // Below one the full-screen scale is a fraction, which no zoom reaches.
    return std::clamp(int(Form1::fullScreenScale(room)), 1, Form1::MaxZoom);
}

int largest(const QScreen* screen)
{
    return screen ? largestFor(screen->availableGeometry().size()) : 1;
}

QString tooLarge(int zoom, const QScreen* screen)
{
    const QSize room = screen ? screen->availableGeometry().size() : QSize();
    return QStringLiteral("%1倍の盤面はこの画面(%2×%3)に収まりません。").arg(zoom).arg(room.width()).arg(room.height());
}

QString takenInstead(int asked, int taken)
{
    return QStringLiteral("%1倍の盤面は画面に収まらないため、収まる最大の%2倍で表示します。").arg(asked).arg(taken);
}

} // namespace ZoomFit
