#pragma once
// Which zooms of the board fit the screen it is on: the window at zoom N is N times the
// board's size and must lie within the screen's free area.
#include <QSize>
#include <QString>

class QScreen;

namespace ZoomFit {

// The largest zoom, 1 up to the board's largest, whose window fits room; 1 when none
// does.
int largestFor(QSize room);
// The same for the free area of screen (1 without a screen).
int largest(const QScreen* screen);

// Why zoom is not offered on screen, for its menu entry.
QString tooLarge(int zoom, const QScreen* screen);
// What a request for zoom asked got instead: the largest that fits, taken.
QString takenInstead(int asked, int taken);

} // namespace ZoomFit
