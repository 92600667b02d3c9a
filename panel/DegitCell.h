#pragma once
// The state of one seven-segment cell, free of any widget: its properties with their
// corrections, and what its kept picture shows (the look fixed at its last repaint).
// Every change of that look is announced with the part of the cell it touches.
#include "base/Colors.h"
#include "base/Variant.h"

#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

class DegitCell : public QObject {
    Q_OBJECT
public:
    explicit DegitCell(QObject* parent = nullptr);

    OleColor BaseForeColor() const { return m_baseForeColor; }
    void setBaseForeColor(OleColor c);      // repaints
    OleColor DegitForeColor() const { return m_degitForeColor; }
    void setDegitForeColor(OleColor c);     // repaints
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor c);          // repaints
    std::int16_t Keta() const { return m_keta; }
    void setKeta(std::int16_t k);           // 1..15 else 4; resizes, repaints
    std::int16_t DegitSize() const { return m_degitSize; }
    void setDegitSize(std::int16_t s);      // 1..3 else 0; resizes, repaints
    std::int16_t DegitStyle() const { return m_degitStyle; }
    void setDegitStyle(std::int16_t s);     // repaints
    const Variant& Value() const { return m_value; }
    void setValue(const Variant& v);        // repaints
    std::int16_t FillZero() const { return m_fillZero; }
    void setFillZero(std::int16_t f);       // above Keta -> Keta; no repaint
    std::int16_t ZeroMode() const { return m_zeroMode; }
    void setZeroMode(std::int16_t z);       // 4 or more -> 0; no repaint
    std::int16_t Shift() const { return m_shift; }
    void setShift(std::int16_t s);          // clamped to 0..Keta-1; no repaint
    bool UserSet() const { return m_userSet; }
    void setUserSet(bool on) { m_userSet = on; }

    void ResetDegit(bool lampTest);
    // Takes the digit settings dialog's three integers as they come back, without the
    // setters' checks, and repaints.
    void takeDialogRules(std::int16_t zeroMode, std::int16_t shift, std::int16_t fillZero);

    // What a window layout keeps of a cell: only the properties that differ from their
    // defaults are set. Applying them corrects each like its setter but neither
    // repaints nor resizes: the layout's size stands.
    struct StoredProperties {
        std::optional<OleColor> BaseForeColor, DegitForeColor, BackColor;
        std::optional<std::int16_t> Keta, DegitSize, DegitStyle, FillZero, ZeroMode, Shift;
        std::optional<Variant> Value;
        std::optional<bool> UserSet;
    };
    void applyStored(const StoredProperties& stored);

    // The size classes: point size, pixels per position and cell height.
    struct SizeClass {
        int points;
        int pitch;
        int height;
    };
    static SizeClass sizeClass(std::int16_t degitSize);
    static QString faceFor(std::int16_t degitStyle);
    // The font a repaint draws with for a face and size class (bold; spacing that puts
    // every character on the cell's pitch).
    static QFont segmentFont(std::int16_t degitStyle, std::int16_t degitSize);
    QFont segmentFont() const { return segmentFont(m_degitStyle, m_degitSize); }

    // What the kept picture shows: everything its pixels depend on.
    struct Look {
        OleColor backColor = 0;
        OleColor baseForeColor = 0;
        OleColor degitForeColor = 0;
        std::int16_t positions = 0;   // unlit "8"s drawn from the left edge
        QFont font;
        int ascent = 0;               // of the font: the text's top lies 1 pixel above the cell
        int advance = 0;              // pixels from one position to the next
        QString lit;                  // the text drawn lit, right-aligned in the cell
        int litWidth = 0;             // its width in the font
        bool operator==(const Look&) const = default;
    };
    const Look& look() const { return m_look; }

    // The cell's size in pixels: set by Keta and DegitSize, or by the layout.
    QSize size() const { return m_size; }
    void setSize(QSize size);

signals:
    // The kept picture changed within area (cell pixels).
    void changed(const QRect& area);
    void resized(QSize size);

private:
    void Redraw();
    void fontChanged();
    void resizeToCells();
    int textWidth(const QString& text) const;
    QRect changedPositions(const Look& next) const;

    OleColor m_baseForeColor = RGB(150, 150, 150);
    OleColor m_degitForeColor = RGB(248, 210, 114);
    OleColor m_backColor = RGB(128, 128, 128);
    std::int16_t m_keta = 0;
    std::int16_t m_degitSize = 0;
    std::int16_t m_degitStyle = 0;
    Variant m_value;
    std::int16_t m_fillZero = 0;
    std::int16_t m_zeroMode = 0;
    std::int16_t m_shift = 0;
    bool m_userSet = true;
    QSize m_size;
    QFont m_font;          // segmentFont() for the current face and size
    int m_fontAscent = 0;
    Look m_look;
};
