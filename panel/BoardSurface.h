#pragma once
// The board's face in logical pixels: the board picture (grey beyond it) with the
// cells, labels, strip and clock on it. The board window shows it either directly,
// as its child, or through a BoardScaler at any zoom.
#include <QImage>
#include <QWidget>

class BoardSurface : public QWidget {
    Q_OBJECT
public:
    explicit BoardSurface(QWidget* parent);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    // The colour beyond a picture smaller than the board.
    void setBeyondColor(const QColor& color) { m_beyond = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture smoothly scaled to a ratio above one, made once per picture and ratio.
    const QImage& scaledPicture(qreal ratio);

    QImage m_picture;
    QImage m_scaled;
    QColor m_beyond;
};
