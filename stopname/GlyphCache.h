#pragma once
// Sampled cells kept by text, font rule, weight and forms. A cell's dots depend on nothing
// else, so a character met again is not drawn and sampled again: showing a name costs
// only laying its dots onto the canvas.
#include "stopname/DotGlyph.h"

#include <QHash>
#include <QString>
#include <cstdint>

class GlyphCache {
public:
    // The dots of a cell as glyph renders them, rendered only the first time.
    DotPattern dots(DotGlyph& glyph, const QString& cellText, std::int16_t fontMode, bool bold,
                    bool verticalForms = false);
    int size() const { return int(m_cells.size()); }

    // More cells than a stop-name font can hold under every face and weight; the
    // cache starts afresh when it is reached.
    static constexpr int MaxCells = 16384;

private:
    struct Key {
        QString text;
        std::int16_t fontMode = 0;
        bool bold = false;
        bool verticalForms = false;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed);

    QHash<Key, DotPattern> m_cells;
};
