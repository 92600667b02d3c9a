/*
 * Shows one colour as a button face; setting it repaints the button and tells listeners.
 */
#include "options/ColorButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

ColorButton::ColorButton(QWidget* parent)
    : QPushButton(parent)
{
}

void ColorButton::setColour(OleColor colour)
{
    m_colour = colour;
    update();
    // Sent even when the colour is the same, so listeners must expect it during loading too.
    emit colourChanged(colour);
}

void ColorButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // Only the contents area is filled, which leaves the bevel visible around it.
    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.fillRect(face, toQColor(m_colour));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = face;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
