/*
 * Chooses the first top, the pitch and the canvas height from the number of cells, so that up to
 * six cells stand centred and longer names scroll.
 */
#include "stopname/ChimeiLayout.h"

namespace ChimeiLayout {

Placement forCells(int cells, int mode)
{
    // Seven cells get a 224-pixel canvas without gaps.
    if (cells > MaxStillCells)
        return {0, CellPixels, CellPixels * cells, true};
    switch (cells) {
    case 1:
        return {80, 0, StripHeight, false};
    case 2:
        return mode == 2 ? Placement{48, 64, StripHeight, false}
                         : Placement{32, 96, StripHeight, false};
    case 3:
        // Tops at 16, 80 and 144; the last cell ends at 176, which leaves 16 pixels below as
        // above.
        return {16, 64, StripHeight, false};
    case 4:
        return {8, 48, StripHeight, false};
    case 5:
        return {4, 38, StripHeight, false};
    case 6:
        return {0, CellPixels, StripHeight, false};
    default:   // no whole cell: a lone byte at the top
        return {0, 0, StripHeight, false};
    }
}

} // namespace ChimeiLayout
