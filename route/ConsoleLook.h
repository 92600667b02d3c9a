#pragma once
// Small helpers for the console's look: places in twips, faces in points, colours.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

namespace ConsoleLook {

// A rectangle given in twips, in pixels.
QRect Twips(int left, int top, int width, int height);
// A face at a point size, sized in pixels at 96 dpi so that it looks the same on
// every screen.
QFont Face(const QString& family, double points, bool bold = false);
// Background and text (and frame line) colour of a window, frame, label or check box.
// Buttons inside keep their own face.
void PaintWindow(QWidget* widget, const QColor& background, const QColor& text);
// Face and caption colour of a button.
void PaintButton(QWidget* button, const QColor& face, const QColor& caption);

} // namespace ConsoleLook
