#pragma once
// One seven-segment display cell as a window: a view of a DegitCell (its own, or one
// of the board's), with the double-click that opens the digit settings.
#include "base/widgets/ColorConversion.h"
#include "base/Variant.h"
#include "panel/DegitCell.h"
#include "panel/DegitPainter.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class Q_Degit : public QWidget {
    Q_OBJECT
public:
    // A cell of its own, or a view of cell (which outlives the view).
    explicit Q_Degit(QWidget* parent = nullptr, DegitCell* cell = nullptr);

    DegitCell& cell() { return *m_cell; }
    const DegitCell& cell() const { return *m_cell; }

    OleColor BaseForeColor() const { return m_cell->BaseForeColor(); }
    void setBaseForeColor(OleColor c) { m_cell->setBaseForeColor(c); }
    OleColor DegitForeColor() const { return m_cell->DegitForeColor(); }
    void setDegitForeColor(OleColor c) { m_cell->setDegitForeColor(c); }
    OleColor BackColor() const { return m_cell->BackColor(); }
    void setBackColor(OleColor c) { m_cell->setBackColor(c); }
    std::int16_t Keta() const { return m_cell->Keta(); }
    void setKeta(std::int16_t k) { m_cell->setKeta(k); }
    std::int16_t DegitSize() const { return m_cell->DegitSize(); }
    void setDegitSize(std::int16_t s) { m_cell->setDegitSize(s); }
    std::int16_t DegitStyle() const { return m_cell->DegitStyle(); }
    void setDegitStyle(std::int16_t s) { m_cell->setDegitStyle(s); }
    const Variant& Value() const { return m_cell->Value(); }
    void setValue(const Variant& v) { m_cell->setValue(v); }
    std::int16_t FillZero() const { return m_cell->FillZero(); }
    void setFillZero(std::int16_t f) { m_cell->setFillZero(f); }
    std::int16_t ZeroMode() const { return m_cell->ZeroMode(); }
    void setZeroMode(std::int16_t z) { m_cell->setZeroMode(z); }
    std::int16_t Shift() const { return m_cell->Shift(); }
    void setShift(std::int16_t s) { m_cell->setShift(s); }
    bool UserSet() const { return m_cell->UserSet(); }
    void setUserSet(bool on) { m_cell->setUserSet(on); }

    void ResetDegit(bool lampTest) { m_cell->ResetDegit(lampTest); }
    std::int32_t ShowSetDlg();

    // The picture the cell keeps and shows on every expose.
    const QImage& picture() const;

    using StoredProperties = DegitCell::StoredProperties;
    void applyStored(const StoredProperties& stored) { m_cell->applyStored(stored); }

    using SizeClass = DegitCell::SizeClass;
    static SizeClass sizeClass(std::int16_t degitSize) { return DegitCell::sizeClass(degitSize); }
    static QString faceFor(std::int16_t degitStyle) { return DegitCell::faceFor(degitStyle); }
    QFont segmentFont() const { return m_cell->segmentFont(); }

signals:
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPointer<DegitCell> m_cell;
    mutable DegitPainter m_painter;
    // The picture last drawn and the look and size it shows.
    mutable QImage m_picture;
    mutable DegitCell::Look m_pictureLook;
    mutable QSize m_pictureSize;
};
