#pragma once
// One row of the fare table and one record of a fare data file.
#include <QString>
#include <array>
#include <cstdint>

namespace FareFile {

inline constexpr int MaxRows = 301;     // rows of the fare table, and records a file may hold
inline constexpr int ColumnCount = 150; // data columns of a row, 1..150

} // namespace FareFile

struct FareRow {
    QString StopName;
    std::int16_t TicketNumber = 0;
    std::array<std::int16_t, FareFile::ColumnCount + 1> Columns{}; // 1..150 used; [0] unused

    bool operator==(const FareRow&) const = default;
};
