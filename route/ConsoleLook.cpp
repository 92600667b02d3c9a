#include "route/ConsoleLook.h"

#include "base/Units.h"

#include <QWidget>
#include <cmath>

namespace ConsoleLook {

namespace {
constexpr double PixelsPerPoint = 96.0 / 72.0;
}

QRect Twips(int left, int top, int width, int height)
{
    using Units::twipsToPixels;
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

QFont Face(const QString& family, double points, bool bold)
{
    QFont font(family);
    font.setPixelSize(int(std::lround(points * PixelsPerPoint)));
    font.setBold(bold);
    return font;
}

void Paint(QWidget* widget, const QColor& background, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::Base, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    PaintText(widget, text);
}

void PaintText(QWidget* widget, const QColor& text)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    widget->setPalette(palette);
}

} // namespace ConsoleLook
