#pragma once
// Checks a restored value against what its control accepts; a refused value throws
// CodedError naming the item.
#include "settings/SettingsFile.h"

#include <cstdint>

namespace SettingsChecks {

// A check box: 0 or 1.
std::int16_t flag(const char* name, std::int16_t value);
// A list position: -1 (nothing selected) up to count - 1.
std::int16_t index(const char* name, std::int16_t value, int count);
// A slider position between its two ends.
std::int32_t range(const char* name, std::int32_t value, std::int32_t low, std::int32_t high);

} // namespace SettingsChecks
