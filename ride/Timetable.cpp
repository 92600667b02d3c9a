#include "ride/Timetable.h"

namespace Timetable {

namespace {

std::optional<double> kmOf(const StopsFile::Stops& stops, int row)
{
    return row < int(stops.size()) ? stops[row].km : std::nullopt;
}

// Fills the rows strictly between a and b, whose times are known.
void fillBetween(const StopsFile::Stops& stops, std::vector<std::optional<double>>& times, int a, int b)
{
    const double ta = *times[a];
    const double tb = *times[b];
    bool byKm = kmOf(stops, a) && kmOf(stops, b) && *kmOf(stops, b) > *kmOf(stops, a);
    for (int r = a + 1; byKm && r < b; ++r)
        byKm = kmOf(stops, r) && *kmOf(stops, r) >= *kmOf(stops, a) && *kmOf(stops, r) <= *kmOf(stops, b);
    for (int r = a + 1; r < b; ++r) {
        const double share = byKm ? (*kmOf(stops, r) - *kmOf(stops, a)) / (*kmOf(stops, b) - *kmOf(stops, a))
                                  : double(r - a) / (b - a);
        times[r] = ta + (tb - ta) * share;
    }
}

} // namespace

std::vector<std::optional<double>> departures(const StopsFile::Stops& stops, int rowCount)
{
    std::vector<std::optional<double>> times(std::max(rowCount, 0));
    for (int r = 0; r < rowCount && r < int(stops.size()); ++r) {
        if (const auto t = stops[r].leaves())
            times[r] = *t;
    }
    int last = -1;
    for (int r = 0; r < rowCount; ++r) {
        if (!times[r])
            continue;
        // A time earlier than the one before cannot be ridden: it is kept, and the
        // ride steps at once when it gets there.
        if (last >= 0 && r > last + 1 && *times[r] >= *times[last])
            fillBetween(stops, times, last, r);
        last = r;
    }
    return times;
}

std::optional<double> startOf(const StopsFile::Stops& stops, const std::vector<std::optional<double>>& times,
                              int row)
{
    if (row < 0 || row >= int(times.size()) || !times[row])
        return std::nullopt;
    const double leaves = *times[row];
    if (row < int(stops.size()) && stops[row].arrival && *stops[row].arrival < leaves)
        return double(*stops[row].arrival);
    return leaves - StandSeconds;
}

} // namespace Timetable
