#pragma once
// The ticket preview picture box: white, borderless, sized to its picture, and keeping
// its drawing in a buffer that it repaints from.
#include <QImage>
#include <QWidget>

class PreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit PreviewBox(QWidget* parent = nullptr);

    // Resizes the picture and the box; the new picture is white.
    void SetPreviewSize(int width, int height);
    // Fills the buffer with white and repaints.
    void Cls();
    // The drawing buffer; call update() after drawing into it.
    QImage& buffer() { return m_buffer; }
    const QImage& buffer() const { return m_buffer; }

signals:
    void MouseDown(Qt::MouseButton button, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_buffer;
};
