#pragma once
// Draws the kept picture of seven-segment cells onto any painter at any scale: pixel
// for pixel at a scale of one, natively at the scale elsewhere (the unlit pattern
// drawn at that scale, each lit character from a glyph drawn once per face, colour and
// scale). One painter serves many cells and keeps what they share.
#include "panel/DegitCell.h"

#include <QHash>
#include <QImage>

class QPainter;

class DegitPainter {
public:
    // The picture of a look in a cell of size, pixel for pixel.
    QImage picture(const DegitCell::Look& look, QSize size);
    // Draws a cell of size with its top-left at the painter's origin; at a scale other
    // than one only what lies in area (cell pixels) is drawn.
    void paint(QPainter& painter, const DegitCell::Look& look, QSize size, const QRect& area);

private:
    struct Glyph {
        QImage image;
        QPoint offset;
    };
    const QImage& pattern(const DegitCell::Look& look, QSize size, qreal scale);
    const Glyph& litGlyph(const DegitCell::Look& look, QChar c, qreal scale);
    void paintScaled(QPainter& painter, const DegitCell::Look& look, QSize size, qreal scale, const QRect& area);

    // What an unlit pattern is drawn for.
    struct PatternKey {
        QString font;
        OleColor back;
        OleColor base;
        int positions;
        QSize size;
        qreal scale;
        bool operator==(const PatternKey&) const = default;
    };
    // What a lit glyph is drawn for: the font, the colour, the scale and the character.
    struct GlyphKey {
        QString font;
        OleColor colour;
        qreal scale;
        char16_t character;
        bool operator==(const GlyphKey&) const = default;
    };
    friend size_t qHash(const PatternKey& key, size_t seed);
    friend size_t qHash(const GlyphKey& key, size_t seed);
    QHash<PatternKey, QImage> m_patterns;
    QHash<GlyphKey, Glyph> m_glyphs;
};
