#include "companion/TicketPainter.h"

#include "companion/BarcodePainter.h"
#include "companion/DrawingBudget.h"

#include <QFontMetricsF>
#include <QPainter>

namespace LVP4Res {

namespace {

QFont fontOf(const TicketText& t)
{
    QFont font(t.face);
    font.setPixelSize(t.pixelSize);
    font.setBold(t.bold);
    if (t.spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, t.spacing);
    return font;
}

// Letter spacing also follows the last character; centred and right-aligned texts are
// moved by that much so that they sit where the eye expects them.
QRectF spacedRect(const TicketText& t)
{
    double shift = 0;
    if (t.alignment & Qt::AlignHCenter)
        shift = t.spacing / 2.0;
    else if (t.alignment & Qt::AlignRight)
        shift = t.spacing;
    return QRectF(t.rect).translated(shift, 0);
}

// A text wider than its rectangle is condensed to fit, as a ticket printer does with a
// long stop name, instead of being cut off.
void draw(QPainter& painter, const TicketText& t, const TicketValues& values, DrawingBudget& budget)
{
    if (!budget.hasCharacters())
        return;
    const QString text = t.text.fill(values);
    if (text.isEmpty() || !budget.takeText(t.rect, text.size()))
        return;
    const QFont font = fontOf(t);
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    painter.save();
    painter.setFont(font);
    painter.setPen(t.color);
    if (advance > t.rect.width()) {
        const double factor = t.rect.width() / advance;
        painter.translate(t.rect.x(), 0);
        painter.scale(factor, 1.0);
        const QRectF wide(0, t.rect.y(), advance, t.rect.height());
        painter.drawText(wide, int(t.alignment & Qt::AlignVertical_Mask) | Qt::AlignLeft, text);
    } else {
        painter.drawText(spacedRect(t), int(t.alignment), text);
    }
    painter.restore();
}

void draw(QPainter& painter, const TicketLine& l, const TicketValues&, DrawingBudget& budget)
{
    if (!budget.takeLine(l.from, l.to, l.width))
        return;
    QPen pen(l.color, l.width, l.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
    painter.save();
    painter.setPen(pen);
    // A line of odd width sits on the pixel centres so that it stays sharp.
    const double centre = l.width % 2 == 1 ? 0.5 : 0.0;
    painter.drawLine(QPointF(l.from) + QPointF(centre, centre),
                     QPointF(l.to) + QPointF(centre, centre));
    painter.restore();
}

void draw(QPainter& painter, const TicketBox& b, const TicketValues&, DrawingBudget& budget)
{
    if (!budget.takeBox(b.rect))
        return;
    painter.save();
    if (b.lineWidth > 0) {
        QPen pen(b.color, b.lineWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(b.fill ? QBrush(*b.fill) : QBrush(Qt::NoBrush));
    // The outline lies inside the rectangle.
    const double inset = b.lineWidth / 2.0;
    const QRectF inner = QRectF(b.rect).adjusted(inset, inset, -inset, -inset);
    if (b.radius > 0)
        painter.drawRoundedRect(inner, b.radius, b.radius);
    else
        painter.drawRect(inner);
    painter.restore();
}

void draw(QPainter& painter, const TicketBarcode& b, const TicketValues& values, DrawingBudget& budget)
{
    if (!budget.takeBarcode(b.rect))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawBarcode(painter, b.rect, b.type, b.color, b.data.fill(values).toLatin1());
    painter.restore();
}

} // namespace

void drawTicket(QPainter& painter, const TicketPlugin& plugin, const TicketValues& values)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QRect preview(0, 0, plugin.info().PreviewWidth, plugin.info().PreviewHeight);
    painter.setClipRect(preview, Qt::IntersectClip);
    DrawingBudget budget(preview);
    for (const TicketElement& element : plugin.elements())
        std::visit([&](const auto& e) { draw(painter, e, values, budget); }, element);
    painter.restore();
}

} // namespace LVP4Res
