#pragma once
// Shows the logical board face at a zoom: the face becomes an off-screen window of
// its own (still drawn by Qt, so every change is repainted with its exact region), and
// each changed region is drawn again natively at the zoom. Where the face covers the
// board window pixel for pixel (a zoomed window), the changes are drawn straight into
// the window; elsewhere (full screen) into an image of the window's resolution times
// the scale, which the window shows around its black margin. Mouse input on the board
// window goes to the child of the face under it.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>

class BoardSurface;
class QMouseEvent;
class QPainter;
class QWidget;

class BoardScaler : public QObject {
public:
    BoardScaler(QWidget& window, BoardSurface& surface);

    // The face drawn at ratio, its top-left at offset in the window (window pixels).
    void showScaled(qreal ratio, QPointF offset);
    // The face back as the window's child at (0, 0), pixel for pixel.
    void showDirect();
    bool isScaled() const { return m_ratio > 0; }
    qreal ratio() const { return isScaled() ? m_ratio : 1.0; }
    // Where the face lies in the window.
    QRectF faceRect() const;
    QPointF toFace(QPointF windowPoint) const;

    // The window's paint while scaled: black around the face, the face, with its
    // corners rounded by cornerRadius logical pixels.
    void paint(QPainter& painter, const QRegion& region, qreal cornerRadius);
    // Delivers a mouse event of the window to the face's child under it (or to the
    // child that took the press); false when the event is on the face's background.
    bool forwardMouse(QMouseEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    void unwatch(QObject* object);
    void faceChanged(QWidget* widget, const QRegion& region);
    // Whether the face covers the window pixel for pixel, so that it is drawn into the
    // window itself.
    bool drawsDirectly() const;
    void paintDirectly(QPainter& painter, const QRegion& region);
    void paintThroughImage(QPainter& painter, const QRegion& region, qreal cornerRadius);
    void renderChanges();

    QWidget& m_window;
    BoardSurface& m_face;
    qreal m_ratio = 0;
    QPointF m_offset;
    qreal m_pixels = 1;    // image pixels per face pixel: the ratio times the window's own
    QImage m_image;        // the face at m_pixels, when not drawn directly
    QRegion m_changed;     // face regions not yet drawn into m_image
    bool m_rendering = false;
    QPointer<QWidget> m_mouseTarget;
};
