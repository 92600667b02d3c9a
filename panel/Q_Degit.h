#pragma once
// One seven-segment display cell of the board: lit digits over the dim "8" pattern,
// drawn as text in one of the three segment faces.
#include "base/widgets/ColorConversion.h"
#include "base/widgets/PaintScale.h"
#include "base/Variant.h"

#include <QFont>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>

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

    // The font a repaint draws with (bold face, size; spacing that puts every
    // character on the cell's pitch).
    QFont segmentFont() const;

signals:
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Repainting properties only mark the picture stale; it is drawn once, before it
    // is shown or read, or before a rule that must not affect it changes.
    void Redraw();
    void drawPicture() const;
    void ensurePicture() const;
    // The kept picture, drawn from the frozen text when first needed.
    const QImage& logicalPicture() const;
    void drawCells(QImage& target, QImage& pattern) const;
    QImage drawPattern(qreal ratio) const;
    int litWidth() const;
    int textWidth(const QString& text) const;
    QRect changedInk(const QString& text) const;
    // The same picture drawn natively at a scale other than one (zoom, a
    // high-resolution screen), as far as it lies in area.
    void paintScaled(QPainter& painter, qreal scale, const QRect& area) const;
    int tileWidth(qreal scale) const;
    bool paintTiles(PaintScale::DevicePixels& device, qreal scale, const QRect& onPattern) const;
    void paintComposed(PaintScale::DevicePixels& device, qreal scale, const QRect& onPattern) const;
    struct Glyph {
        QImage image;
        QPoint offset;
    };
    const Glyph& litGlyph(QChar c, qreal ratio) const;
    // What a lit glyph is drawn for: the font, the colour, the scale and the character.
    struct GlyphKey {
        int font;
        OleColor colour;
        qreal ratio;
        char16_t character;
        bool operator==(const GlyphKey&) const = default;
    };
    friend size_t qHash(const GlyphKey& key, size_t seed);
    void fontChanged();
    void invalidatePattern() const;
    void resizeToCells();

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
    mutable QImage m_picture;
    mutable bool m_stale = false;
    // The background with the unlit "8" pattern, redrawn only when the colours, the
    // positions or the font change; every repaint starts from a copy of it.
    mutable QImage m_pattern;
    // Whether the pattern has changed since the kept picture's text was frozen.
    mutable bool m_patternChanged = false;
    // What the kept picture shows lit, fixed when it was drawn.
    mutable QString m_lit;
    mutable int m_litWidth = -1; // its width in the font, -1 until measured
    mutable QImage m_scaledPattern;
    // Whether every position of the scaled pattern is the same picture.
    mutable bool m_uniformPattern = false;
    QFont m_font;          // segmentFont() for the current face and size
    int m_fontId = -1;     // names m_font among every font a cell has drawn with
    int m_fontAscent = 0;
};
