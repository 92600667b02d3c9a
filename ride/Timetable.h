#pragma once
// The time each row's bus leaves its stop, from the per-row side file: a row's
// departure, else its arrival; rows between two known times get times in between, in
// proportion to their distances where every row of the stretch has one, else evenly.
// Rows before the first known time or after the last have none.
#include "routedata/StopsFile.h"

#include <optional>
#include <vector>

namespace Timetable {

// Seconds of the service day for each row (index 0 is row 1).
std::vector<std::optional<double>> departures(const StopsFile::Stops& stops, int rowCount);

// When the ride's simulated clock starts on a row: its arrival when that is earlier than
// its departure, else a short stand before the departure.
std::optional<double> startOf(const StopsFile::Stops& stops, const std::vector<std::optional<double>>& times,
                              int row);

inline constexpr double StandSeconds = 10;

} // namespace Timetable
