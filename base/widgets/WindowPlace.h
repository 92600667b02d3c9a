#pragma once
// Where top-level windows stand: always by the outer top-left corner of their frame
// (the title bar and border a window manager adds included), so that a position read
// back and set again puts the window exactly where it was, with any frame or none.
#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace WindowPlace {

// The outer top-left corner of a top-level window.
QPoint framePosition(const QWidget& window);

// Whether the window has no frame round it yet, as before a window manager has framed
// it (and always without one).
bool frameUnknown(const QWidget& window);

// Puts the outer top-left corner of a top-level window at position, also before a
// window manager has framed it (the position is then handed on as frame-inclusive,
// so the manager places its frame there rather than the client area).
void moveFrameTo(QWidget& window, const QPoint& position);

// The top-left corner for an outer rectangle so that it shows: unchanged while at
// least half of it lies on the screens, otherwise moved fully onto the screen nearest
// to it (at its top-left if it is larger than that screen).
QPoint ontoScreens(const QRect& frame, const QList<QRect>& screens);

// Puts window (shown next) centred over the window over, kept on over's screen.
void centreOver(QWidget& window, const QWidget& over);

// Moves a top-level window fully onto the nearest screen when it is mostly off them.
void bringOntoScreen(QWidget& window);

} // namespace WindowPlace
