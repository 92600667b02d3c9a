#pragma once
// Paints a BoardModel onto any painter at any scale: the board window at a zoom or in
// full screen, a picture for a video frame or a test, the editor's preview. The
// painter's own scale is the scale drawn at; everything is drawn natively at it (the
// picture smoothly scaled, cells and labels as text, the strip as LEDs).
#include "panel/DegitPainter.h"
#include "stopname/StripPainter.h"

#include <QImage>
#include <QRect>

class BoardModel;
class QPainter;

class BoardRenderer {
public:
    explicit BoardRenderer(const BoardModel& model);

    // Paints what lies in exposed (board pixels) with the board's top-left at the
    // painter's origin.
    void paint(QPainter& painter, const QRect& exposed);
    // The board picture (grey beyond it) alone.
    void paintBackground(QPainter& painter, const QRect& exposed);
    // The whole board as a picture of scale device pixels per board pixel.
    QImage image(qreal scale);
    // The same into picture, brought up to date where the board changed (area, board
    // pixels) when it already has that size; else the whole picture is drawn anew.
    // Gives the picture's pixels drawn again.
    QRect paintInto(QImage& picture, qreal scale, const QRect& area);

private:
    void paintCell(QPainter& painter, const DegitCell& cell, QPoint at, const QRect& exposed);
    void paintLabels(QPainter& painter, const QRect& exposed);
    // The device pixels area (board pixels) touches at scale.
    static QRect touchedPixels(const QRect& area, qreal scale);
    // The picture at a ratio above one, made once per picture and ratio.
    const QImage& scaledPicture(qreal ratio);

    const BoardModel& m_model;
    DegitPainter m_cells;
    StripPainter m_strip;
    QImage m_scaled;
    qint64 m_scaledKey = 0;
};
