#pragma once
// Where the shapes of a strip cell come from. A source draws the text of one cell in
// black into the 16 x 16 work area; the cell's dots are then sampled from the work
// area whatever source drew it.
#include <QImage>
#include <QPoint>
#include <QString>

class GlyphSource {
public:
    virtual ~GlyphSource() = default;

    // Draws text with its top-left corner at position (work-area pixels, may lie partly
    // outside) in the face named and weight. Returns false, with the work area left
    // alone, when the source has no shape for one of the text's characters.
    virtual bool draw(QImage& workArea, const QString& text, QPoint position, const QString& face,
                      bool bold) = 0;
};
