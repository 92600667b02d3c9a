#pragma once
// One seven-segment display cell of the board: lit digits over the dim "8" pattern,
// drawn as text in one of the three segment faces.
#include "base/Colors.h"
#include "base/Variant.h"

#include <QImage>
#include <QWidget>
#include <cstdint>

class Q_Degit : public QWidget {
    Q_OBJECT
public:
    explicit Q_Degit(QWidget* parent = nullptr);

    OleColor BaseForeColor() const;
    void setBaseForeColor(OleColor c);      // repaints
    OleColor DegitForeColor() const;
    void setDegitForeColor(OleColor c);     // repaints
    OleColor BackColor() const;
    void setBackColor(OleColor c);          // repaints
    std::int16_t Keta() const;
    void setKeta(std::int16_t k);           // 1..15 else 4; resizes, repaints
    std::int16_t DegitSize() const;
    void setDegitSize(std::int16_t s);      // 1..3 else 0; resizes, repaints
    std::int16_t DegitStyle() const;
    void setDegitStyle(std::int16_t s);     // repaints
    const Variant& Value() const;
    void setValue(const Variant& v);        // repaints
    std::int16_t FillZero() const;
    void setFillZero(std::int16_t f);       // above Keta -> Keta; no repaint
    std::int16_t ZeroMode() const;
    void setZeroMode(std::int16_t z);       // 4 or more -> 0; no repaint
    std::int16_t Shift() const;
    void setShift(std::int16_t s);          // clamped to 0..Keta-1; no repaint
    bool UserSet() const;
    void setUserSet(bool on);

    void ResetDegit(bool lampTest);
    std::int32_t ShowSetDlg();

    // The picture the cell keeps and shows on every expose.
    const QImage& picture() const;

signals:
    void DblClick();
};
