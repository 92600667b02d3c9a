#pragma once
// The rules of stepping along the loaded route: where a step goes and which sound it
// plays. The window does the playing and the presenting.
#include <QString>
#include <cstdint>
#include <optional>

struct FareRow;
class OptionSettings;

namespace Stepping {

enum class Direction { Back = 0, Forward = 1 };

// The new CurrentRow of a step, or nothing at the first row (back) or the last (forward).
std::optional<std::int16_t> NextRow(std::int16_t currentRow, std::int16_t rowCount, Direction d);

// The sound file of a step onto row: the fixed stepping sound, or the sound that the
// chosen data column's value 1, 2 or 3 picks. Empty for no sound (any other value, or
// no column chosen).
QString SoundFor(const OptionSettings& settings, const FareRow& row);

} // namespace Stepping
