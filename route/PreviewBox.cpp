/*
 * Keeps the picture in an image and copies the exposed part to the screen on each paint, so a
 * drawing outlasts repaints.
 */
#include "route/PreviewBox.h"

#include <QMouseEvent>
#include <QPainter>

PreviewBox::PreviewBox(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent must cover the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewBox::SetPreviewSize(int width, int height)
{
    // A QImage with a zero side is null and cannot be painted on.
    m_buffer = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    m_buffer.fill(Qt::white);
    resize(m_buffer.size());
    update();
}

void PreviewBox::Cls()
{
    m_buffer.fill(Qt::white);
    update();
}

void PreviewBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.drawImage(event->rect().topLeft(), m_buffer, event->rect());
}

void PreviewBox::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event->button(), event->globalPosition().toPoint());
    event->accept();
}
