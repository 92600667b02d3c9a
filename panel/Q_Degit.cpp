/*
 * Shows a DegitCell as a widget and turns double-clicks into a signal. The cell holds the look and
 * the rules; its changed signal asks for a repaint, which copies the kept picture at scale one and
 * paints afresh at other scales.
 */
#include "panel/Q_Degit.h"

#include "base/widgets/PaintScale.h"
#include "companion/LVP4Res.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

// Without a cell the widget makes its own, as its child.
Q_Degit::Q_Degit(QWidget* parent, DegitCell* cell)
    : QWidget(parent)
    , m_cell(cell ? cell : new DegitCell(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(m_cell->size());
    connect(m_cell, &DegitCell::changed, this, qOverload<const QRect&>(&QWidget::update));
    // Size runs both ways, as resizeEvent hands the widget's size back to the cell. Resizing a
    // widget to the size it already has sends no event, which ends the round.
    connect(m_cell, &DegitCell::resized, this, qOverload<const QSize&>(&QWidget::resize));
}

std::int32_t Q_Degit::ShowSetDlg()
{
    std::int16_t zeroMode = m_cell->ZeroMode();
    std::int16_t shift = m_cell->Shift();
    std::int16_t fillZero = m_cell->FillZero();
    const std::int32_t result = LVP4Res::Call_dlg100(this, m_cell->Keta(), zeroMode, shift, fillZero);
    // Runs whatever the dialog returned; the result goes only to the caller.
    m_cell->takeDialogRules(zeroMode, shift, fillZero);
    return result;
}

const QImage& Q_Degit::picture() const
{
    const DegitCell::Look& look = m_cell->look();
    // The look is compared by value, so a repaint with the same look and size reuses the picture.
    if (m_picture.isNull() || !(look == m_pictureLook) || size() != m_pictureSize) {
        m_picture = m_painter.picture(look, size());
        m_pictureLook = look;
        m_pictureSize = size();
    }
    return m_picture;
}

void Q_Degit::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (PaintScale::isOne(PaintScale::of(painter)))
        painter.drawImage(0, 0, picture());
    else
        m_painter.paint(painter, m_cell->look(), size(), event->rect());
}

void Q_Degit::resizeEvent(QResizeEvent*)
{
    // A layout may give the cell a size of its own; the cell's picture follows.
    m_cell->setSize(size());
}

void Q_Degit::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // a press on a cell never drags the board
}

void Q_Degit::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit DblClick();
}
