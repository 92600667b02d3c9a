#pragma once
// Layouts are written in twips (1/1440 inch); the screen works in pixels at 96 dpi,
// 15 twips to the pixel.
#include <algorithm>
#include <cmath>
#include <limits>

namespace Units {

inline constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    // Round half away from zero, as the window system does for layouts. Worked in
    // 64 bits so that the extremes of int (a damaged settings file) convert as well.
    const long long t = twips;
    return int(t >= 0 ? (t + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-t + TwipsPerPixel / 2) / TwipsPerPixel));
}

constexpr int pixelsToTwips(int pixels)
{
    // Positions beyond what a 32-bit item can hold are kept at its limit.
    const long long t = static_cast<long long>(pixels) * TwipsPerPixel;
    return int(std::clamp<long long>(t, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace Units
