#pragma once
// Records that the settings file shares with the windows that fill and restore them.
#include "base/Colors.h"

#include <array>
#include <cstdint>

// The console's persistent state (frmCtl).
struct CtrlDataInfo {
    std::int16_t EntryPaneIndex = 0;
    std::int32_t HScroll1_0 = 1;   // scroll speed slider
    std::int32_t HScroll1_1 = 0;   // scroll interval slider
    std::int16_t Check2 = 0;       // late-night fares
    std::int16_t Check4 = 0;       // preview folded out
    std::int32_t Left = 0;         // twips
    std::int32_t Top = 0;          // twips
};

// The board's position (Form1), in twips.
struct FormInfo {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
};

// Display rules of one fare cell.
struct DegitFormat {
    std::int16_t Shift = 0;
    std::int16_t ZeroMode = 0;
    std::int16_t FillZero = 0;
};

using CustomColors = std::array<OleColor, 17>;
