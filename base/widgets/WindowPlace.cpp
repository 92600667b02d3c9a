#include "base/widgets/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace {

long long area(const QRect& r)
{
    return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height();
}

long long visibleArea(const QRect& frame, const QList<QRect>& screens)
{
    long long shown = 0;
    for (const QRect& screen : screens)
        shown += area(frame.intersected(screen));
    return shown;
}

// Squared distance between the centre of frame and the nearest point of screen.
long long distance(const QRect& frame, const QRect& screen)
{
    const QPoint c = frame.center();
    const long long dx = std::max({0LL, 0LL + screen.left() - c.x(), 0LL + c.x() - screen.right()});
    const long long dy = std::max({0LL, 0LL + screen.top() - c.y(), 0LL + c.y() - screen.bottom()});
    return dx * dx + dy * dy;
}

int clampInto(int start, int length, int low, int span)
{
    return std::max(low, std::min(start, low + span - length));
}

} // namespace

namespace WindowPlace {

QPoint framePosition(const QWidget& window)
{
    return window.frameGeometry().topLeft();
}

bool frameUnknown(const QWidget& window)
{
    return window.frameGeometry().size() == window.size();
}

void moveFrameTo(QWidget& window, const QPoint& position)
{
    // QWidget::move counts in the frame only once the window manager has reported it;
    // before that it would place the client area at position and the window would
    // come up lower by its title bar. The window's own frame-inclusive request holds
    // either way.
    window.move(position);
    if (QWindow* handle = window.windowHandle())
        handle->setFramePosition(position);
}

QPoint ontoScreens(const QRect& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty() || 2 * visibleArea(frame, screens) >= area(frame))
        return frame.topLeft();
    const QRect* nearest = &screens.first();
    long long best = std::numeric_limits<long long>::max();
    for (const QRect& screen : screens) {
        const long long d = distance(frame, screen);
        if (d < best) {
            best = d;
            nearest = &screen;
        }
    }
    return {clampInto(frame.left(), frame.width(), nearest->left(), nearest->width()),
            clampInto(frame.top(), frame.height(), nearest->top(), nearest->height())};
}

void centreOver(QWidget& window, const QWidget& over)
{
    // Before its first showing the window has no frame yet; it will get one like over's.
    QSize outer = window.frameGeometry().size();
    if (frameUnknown(window))
        outer += over.frameGeometry().size() - over.size();
    QRect frame(QPoint(), outer);
    frame.moveCenter(over.frameGeometry().center());
    const QScreen* screen = over.screen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        frame.moveTopLeft({clampInto(frame.left(), frame.width(), area.left(), area.width()),
                           clampInto(frame.top(), frame.height(), area.top(), area.height())});
    }
    moveFrameTo(window, frame.topLeft());
}

void bringOntoScreen(QWidget& window)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->geometry();
    const QRect frame = window.frameGeometry();
    const QPoint place = ontoScreens(frame, screens);
    if (place != frame.topLeft())
        moveFrameTo(window, place);
}

} // namespace WindowPlace
