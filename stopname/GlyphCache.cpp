#include "stopname/GlyphCache.h"

size_t qHash(const GlyphCache::Key& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.fontMode, key.bold, key.verticalForms);
}

DotPattern GlyphCache::dots(DotGlyph& glyph, const QString& cellText, std::int16_t fontMode, bool bold,
                             bool verticalForms)
{
    const Key key{cellText, fontMode, bold, verticalForms};
    if (const auto found = cells_.constFind(key); found != cells_.constEnd())
        return *found;
    if (cells_.size() >= MaxCells)
        cells_.clear();
    const DotPattern dots = glyph.render(cellText, fontMode, bold, verticalForms);
    cells_.insert(key, dots);
    return dots;
}
