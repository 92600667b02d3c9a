#pragma once
// The built-in board pictures drawn at larger scales beside their files, so that their
// printing is as crisp at a zoom as the digits: for "BuiltInPanel.gif" the drawings
// "BuiltInPanel@2x.png", "BuiltInPanel@3x.png", ... (tools/make_panel.py makes them).
#include <QImage>
#include <QSize>
#include <QString>

namespace PanelArtwork {

// The largest scale the pictures are drawn at.
inline constexpr int LargestScale = 6;

// The file of the drawing of a built-in picture's file at a whole scale.
QString fileAt(const QString& file, int scale);

// The built-in picture of file, picture pixels large, for ratio device pixels per
// picture pixel (above one): the drawing at the smallest scale at or above the ratio
// there is (else the largest below it), smoothly scaled where that is not the ratio.
// Null when file is empty or has no drawing of the picture's size.
QImage drawnAt(const QString& file, QSize picture, qreal ratio);

} // namespace PanelArtwork
