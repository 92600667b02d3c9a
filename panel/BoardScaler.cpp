#include "panel/BoardScaler.h"

#include "panel/BoardSurface.h"

#include "base/widgets/PaintScale.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

BoardScaler::BoardScaler(QWidget& window, BoardSurface& surface)
    : QObject(&window), m_window(window), m_face(surface)
{
}

void BoardScaler::showScaled(qreal ratio, QPointF offset)
{
    if (!isScaled()) {
        m_face.hide();
        m_face.setParent(&m_window, Qt::Window | Qt::FramelessWindowHint);
        m_face.setAttribute(Qt::WA_DontShowOnScreen);
        m_face.setAttribute(Qt::WA_ShowWithoutActivating);
        watch(&m_face);
        m_window.installEventFilter(this);
    }
    m_ratio = ratio;
    m_offset = offset;
    m_pixels = ratio * m_window.devicePixelRatioF();
    m_image = QImage();
    m_face.move(m_window.pos());
    m_face.show();
    m_window.update();
}

void BoardScaler::showDirect()
{
    if (!isScaled())
        return;
    m_window.removeEventFilter(this);
    unwatch(&m_face);
    m_face.hide();
    m_face.setAttribute(Qt::WA_DontShowOnScreen, false);
    m_face.setParent(&m_window, Qt::Widget);
    m_face.move(0, 0);
    m_face.show();
    m_ratio = 0;
    m_offset = {};
    m_image = QImage();
    m_changed = QRegion();
}

QRectF BoardScaler::faceRect() const
{
    return QRectF(m_offset, QSizeF(m_face.size()) * ratio());
}

QPointF BoardScaler::toFace(QPointF windowPoint) const
{
    return (windowPoint - m_offset) / ratio();
}

void BoardScaler::watch(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

void BoardScaler::unwatch(QObject* object)
{
    object->removeEventFilter(this);
    for (QObject* child : object->children())
        unwatch(child);
}

bool BoardScaler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window) {
        if (event->type() == QEvent::Move)
            m_face.move(m_window.pos()); // dialogs of the cells open over the board
        else if (event->type() == QEvent::UpdateRequest)
            // The face's changes still waiting to be painted join this repaint of the
            // window, so that one step of the board reaches the screen in one piece.
            QCoreApplication::sendPostedEvents(&m_face, QEvent::UpdateRequest);
        return false;
    }
    switch (event->type()) {
    case QEvent::Paint:
        if (m_rendering)
            return false;
        // The face's own window is never seen: note what changed, draw it at the zoom.
        faceChanged(static_cast<QWidget*>(watched), static_cast<QPaintEvent*>(event)->region());
        return true;
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watch(child);
        return false;
    default:
        return false;
    }
}

void BoardScaler::faceChanged(QWidget* widget, const QRegion& region)
{
    const QRegion onFace = widget == &m_face ? region : region.translated(widget->mapTo(&m_face, QPoint()));
    if (!drawsDirectly())
        m_changed += onFace;
    const QRectF bounds = onFace.boundingRect();
    const QRectF inWindow(m_offset + bounds.topLeft() * m_ratio, bounds.size() * m_ratio);
    // A change that ends between window pixels takes the pixels around it along.
    const QRect pixels = inWindow.toAlignedRect();
    m_window.update(QRectF(pixels) == inWindow ? pixels : pixels.adjusted(-1, -1, 1, 1));
}

bool BoardScaler::drawsDirectly() const
{
    return faceRect().toRect() == m_window.rect() && PaintScale::isOne(m_pixels / m_ratio);
}

void BoardScaler::paint(QPainter& painter, const QRegion& region, qreal cornerRadius)
{
    if (drawsDirectly())
        paintDirectly(painter, region);
    else
        paintThroughImage(painter, region, cornerRadius);
}

void BoardScaler::paintDirectly(QPainter& painter, const QRegion& region)
{
    // The face pixels under the region, drawn natively at the zoom by a scaling
    // painter straight into the window; the window's own clip keeps the drawing to
    // the region.
    QRegion onFace;
    for (const QRect& r : region)
        onFace += QRectF(QPointF(r.topLeft()) / m_ratio, QSizeF(r.size()) / m_ratio).toAlignedRect();
    painter.scale(m_ratio, m_ratio);
    m_rendering = true;
    m_face.render(&painter, onFace.boundingRect().topLeft(), onFace, QWidget::DrawChildren);
    m_rendering = false;
}

void BoardScaler::renderChanges()
{
    if (const QSize pixels = (QSizeF(m_face.size()) * m_pixels).toSize(); m_image.size() != pixels) {
        m_image = QImage(pixels, QImage::Format_RGB32);
        m_changed = QRegion(m_face.rect());
    }
    // Changes the face has not painted yet (a grab right after a change) come first.
    QCoreApplication::sendPostedEvents(&m_face, QEvent::UpdateRequest);
    if (m_changed.isEmpty())
        return;
    const QRegion changed = m_changed;
    m_changed = QRegion();
    QPainter painter(&m_image);
    // A scaling painter lets the face draw straight into the image, natively at the
    // scale, rather than through an intermediate picture of the changes' bounds.
    painter.scale(m_pixels, m_pixels);
    m_rendering = true;
    m_face.render(&painter, changed.boundingRect().topLeft(), changed, QWidget::DrawChildren);
    m_rendering = false;
}

void BoardScaler::paintThroughImage(QPainter& painter, const QRegion& region, qreal cornerRadius)
{
    renderChanges();
    const QRectF face = faceRect();
    painter.setClipRegion(region);
    if (!face.contains(QRectF(m_window.rect())))
        painter.fillRect(m_window.rect(), Qt::black);
    if (face.toRect() != m_window.rect()) {
        QPainterPath corners;
        corners.addRoundedRect(face, cornerRadius * m_ratio, cornerRadius * m_ratio);
        painter.setClipPath(corners, Qt::IntersectClip);
    }
    painter.drawImage(face, m_image, QRectF(m_image.rect()));
}

bool BoardScaler::forwardMouse(QMouseEvent* event)
{
    const QPointF onFace = toFace(event->position());
    QWidget* target = m_mouseTarget;
    if (!target || event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        target = m_face.childAt(onFace.toPoint());
        m_mouseTarget = event->buttons() ? target : nullptr;
    }
    if (event->type() == QEvent::MouseButtonRelease && !event->buttons())
        m_mouseTarget = nullptr;
    if (!target)
        return false;
    QMouseEvent forwarded(event->type(), target->mapFrom(&m_face, onFace), event->scenePosition(),
                          event->globalPosition(), event->button(), event->buttons(),
                          event->modifiers(), event->pointingDevice());
    QApplication::sendEvent(target, &forwarded);
    return true;
}
