#pragma once
// One character cell of the stop-name strip as 16 x 16 dots. The cell text is drawn
// into a 16 x 16 work area, from the 16-dot bitmap faces where they have its
// characters and from the outline faces without anti-aliasing otherwise, and every
// pure-black work-area pixel becomes a lit dot. Characters whose shape is wrong in
// vertical writing are adapted first (see DotGlyph::classify).
#include "base/widgets/ColorConversion.h"
#include "stopname/BitmapFaces.h"
#include "stopname/OutlineFaces.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <bitset>
#include <cstdint>

// The lit dots of one cell, addressed by column (x) and row (y), 0..15 each.
class DotPattern {
public:
    static constexpr int Size = 16;

    bool lit(int col, int row) const { return m_bits.test(index(col, row)); }
    void light(int col, int row) { m_bits.set(index(col, row)); }
    int count() const { return int(m_bits.count()); }
    bool isEmpty() const { return m_bits.none(); }
    bool operator==(const DotPattern&) const = default;

private:
    static int index(int col, int row) { return row * Size + col; }
    std::bitset<Size * Size> m_bits;
};

class DotGlyph {
public:
    // Canvas pixels between two neighbouring dots.
    static constexpr int DotPitch = 2;

    // What is done to the sampled pattern: nothing, a mirror at its main diagonal, or
    // a quarter turn clockwise.
    enum class Turn { None, Transposed, QuarterTurn };

    // How a cell text is actually drawn: the text, its top-left position in the work
    // area, the turn of the sampled pattern, and whether its ink then moves from the
    // lower-left corner to the upper-right one, where vertical text sets small kana
    // and the stops.
    struct Drawing {
        QString text;
        QPoint position;
        Turn turn = Turn::None;
        bool toUpperRight = false;
    };

    // bitmapFolders: where the bitmap faces are looked for; without them every cell
    // is drawn from the outline faces.
    explicit DotGlyph(QStringList bitmapFolders = BitmapFaces::installedFolders());

    // verticalForms: the brackets 「」『』 turned instead of mirrored, and small kana
    // and the stops set as vertical text sets them.
    static Drawing classify(const QString& cellText, std::int16_t fontMode, bool verticalForms = false);
    // The code-page-932 code of the first character as a signed 16-bit value: a single
    // byte gives 0..255, a double-byte character lead * 256 + trail - 65536.
    static std::int16_t characterCode(const QString& text);
    // The face named for a character code under a font rule.
    static QString faceFor(std::int16_t fontMode, std::int16_t code);

    // Renders the cell into the work area and samples it.
    DotPattern render(const QString& cellText, std::int16_t fontMode, bool bold, bool verticalForms = false);
    // The work area as left by the last render (white with black text).
    const QImage& workArea() const { return m_picture3; }

    // Lights the dots of a cell whose top-left dot is canvas pixel (x, y); pixels
    // outside the canvas and under unlit dots are left alone.
    static void paint(QImage& canvas, int x, int y, const DotPattern& dots, OleColor foreColor);

private:
    DotPattern sample(Turn turn) const;

    BitmapFaces m_bitmaps;
    OutlineFaces m_outlines;
    QImage m_picture3;
};
