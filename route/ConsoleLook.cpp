/*
 * Converts twips and points to pixels and recolours widgets through their palettes. Both paint
 * helpers start from the widget's current palette, so roles they do not name stay as they were.
 */
#include "route/ConsoleLook.h"

#include "base/Units.h"

#include <QWidget>
#include <cmath>

namespace ConsoleLook {

namespace {
constexpr double PixelsPerPoint = 96.0 / 72.0;

void setColour(QPalette& palette, QPalette::ColorRole role, const QColor& colour)
{
    // The disabled group is left alone, so disabled text keeps its own colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, colour);
}
} // namespace

QRect Twips(int left, int top, int width, int height)
{
    using Units::twipsToPixels;
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

QFont Face(const QString& family, double points, bool bold)
{
    QFont font(family);
    // 9 points become 12 pixels; 10 points, 13.33, round to 13.
    font.setPixelSize(int(std::lround(points * PixelsPerPoint)));
    font.setBold(bold);
    return font;
}

void PaintWindow(QWidget* widget, const QColor& background, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    setColour(palette, QPalette::WindowText, text);
    widget->setPalette(palette);
    // Without this a child widget would not fill itself with the Window colour set above.
    widget->setAutoFillBackground(true);
}

void PaintButton(QWidget* button, const QColor& face, const QColor& caption)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, face);
    setColour(palette, QPalette::ButtonText, caption);
    button->setPalette(palette);
}

} // namespace ConsoleLook
