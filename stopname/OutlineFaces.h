#pragma once
// The installed outline faces drawn through Qt at a 16-pixel em without anti-aliasing.
// They have a shape for every character, so they draw whatever the bitmap faces lack.
#include "stopname/GlyphSource.h"

class OutlineFaces : public GlyphSource {
public:
    bool draw(QImage& workArea, const QString& text, QPoint position, const QString& face,
              bool bold) override;
};
