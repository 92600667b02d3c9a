#pragma once
// Which boarding points share a ticket number. Boarding point k (0-based) is the stop at
// row boardingRows[k]; fareTo(k, row) is the fare from it to a later row, nothing where
// the feed has none. Two consecutive boarding points share a number when their fares to
// every stop after the later one, where passengers may alight, are known and the same,
// as fare sections do on real boards.
#include <functional>
#include <optional>
#include <vector>

namespace Gtfs {

using FareTo = std::function<std::optional<int>(int boardingPoint, int row)>;

// The group (0-based ticket number - 1) of every boarding point.
std::vector<int> sectionsOf(const std::vector<int>& boardingRows, int rowCount, const std::vector<bool>& alighting,
                            const FareTo& fareTo);

} // namespace Gtfs
