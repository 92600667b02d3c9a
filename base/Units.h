#pragma once
// Layouts are written in twips (1/1440 inch); the screen works in pixels at 96 dpi,
// 15 twips to the pixel.
#include <cmath>

namespace Units {

inline constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    // Round half away from zero, as the window system does for layouts.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

} // namespace Units
