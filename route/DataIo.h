#pragma once
// The loaded route: the fare table and the position on it, shared by route setting,
// stepping and presentation. Module-wide state, as the route's data is one per run.
#include "routedata/FareRow.h"

#include <QString>
#include <array>
#include <cstdint>

namespace DataIo {

inline constexpr int MaxRows = FareFile::MaxRows;

extern std::array<FareRow, MaxRows + 1> FareTable; // rows 1..301; [0] unused
extern std::int16_t RowCount;
extern std::int16_t CurrentRow;     // 0-based; the shown row is CurrentRow + 1
extern std::int16_t SectionNumber;  // 1..300
extern QString RouteNumber;         // as entered, leading zeros kept
extern QString RouteFileStem;       // decimal of RouteNumber's value, "0" when none

void ClearFareTable();
// Reads <folder>[/]<stem>.hy3. On failure it has shown its message and returns false.
bool LoadFareFile(const QString& fareFolder, const QString& routeFileStem, std::int16_t section);
// <fareFolder>[/]<routeFileStem>.hy3, the file LoadFareFile reads.
QString FarePath(const QString& fareFolder, const QString& routeFileStem);
// "00012" -> "12", "" -> "0", "12ab" -> "12".
QString FileStemOf(const QString& routeNumber);

} // namespace DataIo
