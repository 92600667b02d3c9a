/*
 * Works out a step's target row and sound purely from its arguments; storing the new position is
 * left to the caller.
 */
#include "route/Stepping.h"

#include "routedata/FareRow.h"
#include "settings/OptionSettings.h"

namespace Stepping {

namespace {
constexpr int ColumnCount = 150;
} // namespace

std::optional<std::int16_t> NextRow(std::int16_t currentRow, std::int16_t rowCount, Direction d)
{
    if (d == Direction::Back)
        return currentRow <= 0 ? std::nullopt : std::optional<std::int16_t>(currentRow - 1);
    // Rows count from 0 here: with rowCount 5, row 4 is the last and gives nothing.
    return currentRow >= rowCount - 1 ? std::nullopt : std::optional<std::int16_t>(currentRow + 1);
}

QString SoundFor(const OptionSettings& settings, const FareRow& row)
{
    const std::optional<int> column = settings.stepSoundColumn();
    if (!column)
        return settings.fixedStepSound();
    // Checked before the column is used as an index into the row.
    if (*column < 1 || *column > ColumnCount)
        return {};
    return settings.stepSoundForValue(row.Columns[std::size_t(*column)]);
}

} // namespace Stepping
