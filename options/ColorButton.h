#pragma once
// A colour button of the options dialog: its face is its colour.
#include "base/widgets/ColorConversion.h"

#include <QPushButton>

class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent = nullptr);

    OleColor colour() const { return m_colour; }
    void setColour(OleColor colour);   // repaints

signals:
    void colourChanged(OleColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OleColor m_colour = 0;
};
