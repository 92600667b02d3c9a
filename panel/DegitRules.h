#pragma once
// The display rules of a seven-segment cell, free of any widget: how assigned
// properties are corrected and which text a value shows.
#include "base/Variant.h"

#include <QString>
#include <cstdint>

namespace DegitRules {

std::int16_t correctKeta(std::int16_t keta);                 // 1..15 kept, else 4
std::int16_t correctDegitSize(std::int16_t size);            // 1..3 kept, else 0
std::int16_t correctFillZero(std::int16_t fill, std::int16_t keta); // at most keta
std::int16_t correctZeroMode(std::int16_t mode);             // 4 or more becomes 0
std::int16_t correctShift(std::int16_t shift, std::int16_t keta);   // 0..keta-1

// Zero rule by mode. Text that reads as a whole number counts as that number;
// empty text, spaces and other text never equal a number.
Variant applyZeroRule(const Variant& value, std::int16_t zeroMode);

// A numeric value written with at least fillZero digits (leading zeros, the sign
// in front). A fill of 0 or below leaves the value as it is.
Variant applyZeroFill(const Variant& value, std::int16_t fillZero);

// The lit text: zero rule, zero fill, shift spaces, then the last keta characters.
QString shownText(const Variant& value, std::int16_t zeroMode, std::int16_t fillZero,
                  std::int16_t shift, std::int16_t keta);

} // namespace DegitRules
