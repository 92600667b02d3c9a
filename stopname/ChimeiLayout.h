#pragma once
// Where the cells of a stop name go on the strip's canvas: a short name is centred in
// the 192-pixel strip with spacing by its length, a long one gets a canvas of its own
// height and scrolls.
namespace ChimeiLayout {

inline constexpr int CellPixels = 32;     // 16 dots at a pitch of 2 pixels
inline constexpr int StripHeight = 192;   // six cells
inline constexpr int MaxStillCells = 6;
inline constexpr int CellLeft = 2;        // the dots start 2 pixels from the left edge

struct Placement {
    int firstTop = 0;      // top of the first cell
    int pitch = 0;         // between the tops of consecutive cells
    int canvasHeight = StripHeight;
    bool scrolls = false;
};

// mode 2 sets a two-cell name close together; any other value spaces it wide.
Placement forCells(int cells, int mode);

} // namespace ChimeiLayout
