#pragma once
// Colours travel as 32-bit values with red in the low byte, then green, then blue,
// then 0 (the form the settings file and the controls use).
#include <cstdint>

using OleColor = std::uint32_t;

constexpr OleColor RGB(int r, int g, int b)
{
    return OleColor(r & 0xFF) | (OleColor(g & 0xFF) << 8) | (OleColor(b & 0xFF) << 16);
}
