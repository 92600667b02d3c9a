#include "route/Stepping.h"

#include "settings/OptionSettings.h"
#include "route/DataIo.h"

namespace Stepping {

namespace {
constexpr int FixedSound = 7;
constexpr int FirstValueSound = 8; // value 1 -> 8, 2 -> 9, 3 -> 10
constexpr int ColumnCount = 150;
} // namespace

std::optional<std::int16_t> NextRow(std::int16_t currentRow, std::int16_t rowCount, Direction d)
{
    if (d == Direction::Back)
        return currentRow <= 0 ? std::nullopt : std::optional<std::int16_t>(currentRow - 1);
    return currentRow >= rowCount - 1 ? std::nullopt : std::optional<std::int16_t>(currentRow + 1);
}

QString SoundFor(const OptionSettings& settings, const FareRow& row)
{
    if (settings.Option2(0))
        return settings.txtSelectSound[FixedSound];
    const int column = settings.Combo1 + 1;
    if (column < 1 || column > ColumnCount)
        return {};
    const int value = row.Columns[column];
    if (value < 1 || value > 3)
        return {};
    return settings.txtSelectSound[FirstValueSound + value - 1];
}

} // namespace Stepping
