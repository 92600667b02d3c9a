/*
 * Looks a cell up by its full key and, on a miss, renders it and keeps a copy.
 */
#include "stopname/GlyphCache.h"

size_t qHash(const GlyphCache::Key& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.fontMode, key.bold, key.verticalForms);
}

DotPattern GlyphCache::dots(DotGlyph& glyph, const QString& cellText, std::int16_t fontMode, bool bold,
                             bool verticalForms)
{
    const Key key{cellText, fontMode, bold, verticalForms};
    if (const auto found = m_cells.constFind(key); found != m_cells.constEnd())
        return *found;
    // Emptied before rendering and only on a miss, so the size never passes MaxCells.
    if (m_cells.size() >= MaxCells)
        m_cells.clear();
    const DotPattern dots = glyph.render(cellText, fontMode, bold, verticalForms);
    m_cells.insert(key, dots);
    return dots;
}
