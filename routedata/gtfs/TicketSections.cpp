/*
 * Numbers the boarding points in one pass, comparing each with the one before it: equal known
 * fares keep the number, a difference or a missing fare adds one.
 */
#include "routedata/gtfs/TicketSections.h"

namespace Gtfs {

namespace {

bool sameFares(int earlier, int later, int fromRow, int rowCount, const std::vector<bool>& alighting,
               const FareTo& fareTo)
{
    // A point with no alighting stop after it has nothing to compare, so it joins the group before
    // it.
    for (int row = fromRow + 1; row < rowCount; ++row) {
        if (!alighting[std::size_t(row)])
            continue;
        const std::optional<int> a = fareTo(earlier, row);
        if (!a || a != fareTo(later, row))
            return false;
    }
    return true;
}

} // namespace

std::vector<int> sectionsOf(const std::vector<int>& boardingRows, int rowCount, const std::vector<bool>& alighting,
                            const FareTo& fareTo)
{
    std::vector<int> groups(boardingRows.size(), 0);
    for (std::size_t k = 1; k < boardingRows.size(); ++k) {
        const bool merge = sameFares(int(k - 1), int(k), boardingRows[k], rowCount, alighting, fareTo);
        groups[k] = groups[k - 1] + (merge ? 0 : 1);
    }
    return groups;
}

} // namespace Gtfs
