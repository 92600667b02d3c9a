/*
 * Shows a ChimeiStrip in a widget: the strip's signals drive repainting, resizing and the
 * forwarded PropertyChanged, while StripPainter draws the exposed area.
 */
#include "stopname/ChimeiCtl_A.h"

#include <QPaintEvent>
#include <QPainter>

ChimeiCtl_A::ChimeiCtl_A(QWidget* parent, ChimeiStrip* strip)
    : QWidget(parent)
    , m_strip(strip ? strip : new ChimeiStrip(this))
{
    setObjectName(QStringLiteral("ChimeiCtl"));
    // Qt then does not clear the background before painting, so the painter has to cover the whole
    // exposed rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(m_strip->frameSize());
    connect(m_strip, &ChimeiStrip::changed, this, qOverload<const QRect&>(&QWidget::update));
    connect(m_strip, &ChimeiStrip::frameResized, this, &ChimeiCtl_A::frameResized);
    connect(m_strip, &ChimeiStrip::PropertyChanged, this, &ChimeiCtl_A::PropertyChanged);
}

void ChimeiCtl_A::frameResized(QSize size)
{
    resize(size);
    // Tells a surrounding layout that sizeHint(), which follows the strip's frame size, has
    // changed.
    updateGeometry();
}

void ChimeiCtl_A::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    m_painter.paint(painter, *m_strip, event->rect());
}
