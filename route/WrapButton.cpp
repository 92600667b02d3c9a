/*
 * Paints a push button whose caption may break at any character: the style draws the button
 * without text, then the caption goes on top.
 */
#include "route/WrapButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int Margin = 2;
}

WrapButton::WrapButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void WrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Only the option's copy is emptied; the button keeps its text.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect area = rect().adjusted(Margin, Margin, -Margin, -Margin);
    // The style shifts only text it draws itself, so the pressed or checked offset is applied
    // here.
    if (isDown() || isChecked())
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWrapAnywhere, caption);
}
