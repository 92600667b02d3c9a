/*
 * Draws a checkable button with a wrapped caption: the style paints the bevel, and the text is
 * painted over it by hand.
 */
#include "options/PageButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int CaptionWidth = 84;   // pixels of text per line
constexpr int Margin = 6;
constexpr int TextFlags = Qt::AlignCenter | Qt::TextWordWrap;
} // namespace

PageButton::PageButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    setCheckable(true);
}

QSize PageButton::sizeHint() const
{
    // The width decides where lines break; the height of 1000 is only ample room.
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, CaptionWidth, 1000), TextFlags, this->text());
    // The width is 84 + 12 = 96. A text 20 high gives 32, raised to 44; one 40 high gives 52.
    return QSize(CaptionWidth + 2 * Margin, qMax(text.height() + 2 * Margin, 44));
}

void PageButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(Margin, Margin, -Margin, -Margin), TextFlags, text());
}
