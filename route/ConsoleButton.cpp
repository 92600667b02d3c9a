/*
 * Paints a push button entirely by hand, without the widget style. paintEvent lays down the face,
 * then the bevel, the caption and the focus frame, each over the one before. Pressed and checked
 * share one sunken look, which swaps the bevel and shifts the caption.
 */
#include "route/ConsoleButton.h"

#include <QPainter>

namespace {
constexpr int Margin = 2;

// Two-pixel bevel: the outer lines light (top, left) and black (bottom, right), the
// inner bottom and right lines a shade of the face; swapped when sunken.
void drawBevel(QPainter& painter, const QRect& r, const QColor& face, bool sunken)
{
    const QColor light = Qt::white;
    const QColor dark = Qt::black;
    const QColor shade = face.darker(160);
    const QColor topLeft = sunken ? dark : light;
    const QColor bottomRight = sunken ? light : dark;
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn after the light lines, so the shared corners at top right and bottom left take this
    // colour.
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(shade);
    const QRect inner = r.adjusted(1, 1, -1, -1);
    if (sunken) {
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
    } else {
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
    }
}
} // namespace

ConsoleButton::ConsoleButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void ConsoleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    // Taken from the active group in every state, so a disabled button keeps its face colour.
    const QColor face = palette().color(QPalette::Active, QPalette::Button);
    const bool sunken = isDown() || isChecked();
    // Only a checked button darkens; one that is merely held down keeps its plain face.
    painter.fillRect(rect(), sunken && isChecked() ? face.darker(115) : face);
    drawBevel(painter, rect(), face, sunken);

    QRect area = rect().adjusted(Margin, Margin, -Margin, -Margin);
    if (sunken)
        area.translate(1, 1);
    painter.setFont(font());
    painter.setPen(isEnabled() ? palette().color(group, QPalette::ButtonText) : face.darker(170));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWrapAnywhere, text());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::ButtonText), 1, Qt::DotLine));
        // drawRect paints one pixel beyond the width, hence 4 against 3: on a 40-pixel button the
        // frame covers columns 3 to 36, leaving three free on each side.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}
