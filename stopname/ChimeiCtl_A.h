#pragma once
// The stop-name strip: a vertical column of 16 x 16-dot characters that shows a name of
// up to six cells centred and scrolls a longer one upward in an endless loop.
#include "base/Colors.h"

#include <QWidget>
#include <cstdint>

class ChimeiCtl_A : public QWidget {
    Q_OBJECT
public:
    explicit ChimeiCtl_A(QWidget* parent = nullptr);

    OleColor BackColor() const;
    void setBackColor(OleColor c);           // erases the canvas
    OleColor ForeColor() const;
    void setForeColor(OleColor c);           // later dots only
    void Refresh();
    std::int16_t Speed() const;              // 1/200 pixel per step
    void setSpeed(std::int16_t s);
    std::int32_t ScrollStartWait() const;    // ms
    void setScrollStartWait(std::int32_t ms);
    std::int16_t Mode() const;
    void setMode(std::int16_t m);
    std::int16_t Appearance() const;
    void setAppearance(std::int16_t a);
    std::int16_t FontMode() const;
    void setFontMode(std::int16_t m);
    bool FontBold() const;
    void setFontBold(bool on);

    void DrawDot16(int x, int y, const QString& text);
    // Shows a name at once and returns; a long name scrolls on a timer.
    // The empty text clears the strip (a running scroll goes on, invisibly).
    void SetChimei(const QString& text);
};
