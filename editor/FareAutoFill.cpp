/*
 * Fills a fare table by rule: rows are stops, columns are ticket numbers, and a cell is the fare
 * from the stop where that ticket is first issued to the row's stop. One pass finds the issuing
 * stops, then a second prices each cell by sections or by distance. Work happens on a copy of the
 * rows, so the input stays unchanged, and the first failure ends the run with an error beside
 * partly filled rows.
 */
#include "editor/FareAutoFill.h"

#include "editor/FareColumns.h"
#include "routedata/FareFile.h"

#include <array>
#include <cmath>
#include <limits>

namespace FareAutoFill {

namespace {

// The stop (0-based) each ticket number is first issued at, -1 when never.
std::array<int, FareFile::ColumnCount + 1> issuingStops(const EditRows& rows, int& highest)
{
    std::array<int, FareFile::ColumnCount + 1> issued;
    issued.fill(-1);
    highest = 0;
    for (int s = 0; s < int(rows.size()); ++s) {
        const int t = rows[s].fare.TicketNumber;
        // The range test also guards the index into issued; when several stops share a number, the
        // first one counts.
        if (t >= 1 && t <= FareFile::ColumnCount && issued[t] < 0) {
            issued[t] = s;
            highest = std::max(highest, t);
        }
    }
    return issued;
}

std::optional<double> kmOf(const EditRows& rows, int stop)
{
    return rows[stop].stop.km;
}

// The fare from the stop `from` to the stop `to`, or nullopt when a distance is missing.
std::optional<qint64> fareBetween(const EditRows& rows, const Rule& rule, int from, int to)
{
    if (rule.basis == Basis::Sections)
        return rule.baseFare + qint64(rule.perStep) * (to - from);
    const auto a = kmOf(rows, from);
    const auto b = kmOf(rows, to);
    if (!a || !b)
        return std::nullopt;
    const double beyond = std::abs(*b - *a) - rule.firstKm;
    // A tiny excess from decimal distances does not start another band.
    const qint64 bands = beyond <= 1e-9 || rule.bandKm <= 0 ? 0 : qint64(std::ceil(beyond / rule.bandKm - 1e-9));
    return rule.baseFare + rule.perStep * bands;
}

} // namespace

Filled apply(const EditRows& rows, const Rule& rule)
{
    Filled filled{rows, std::nullopt};
    int highest = 0;
    const auto issued = issuingStops(rows, highest);
    for (int s = 0; s < int(rows.size()); ++s) {
        // Columns above the highest issued number keep their old values and refused marks.
        for (int t = 1; t <= highest; ++t) {
            std::int16_t& cell = filled.rows[s].fare.Columns[t];
            filled.rows[s].refused.remove(FareColumns::ofData(t));
            // At the issuing stop itself the cell is priced, at zero sections or zero distance.
            if (issued[t] < 0 || issued[t] > s) {
                cell = rule.notIssued;
                continue;
            }
            const auto fare = fareBetween(rows, rule, issued[t], s);
            if (!fare) {
                filled.error = QStringLiteral("%1行目にキロ程がありません。").arg(!kmOf(rows, s) ? s + 1 : issued[t] + 1);
                return filled;
            }
            // Checked in 64 bits first, since the cast below would otherwise change the value.
            if (*fare < std::numeric_limits<std::int16_t>::min() || *fare > std::numeric_limits<std::int16_t>::max()) {
                filled.error = QStringLiteral("%1行目の運賃%2は保存できる範囲(32767まで)を超えます。").arg(s + 1).arg(*fare);
                return filled;
            }
            cell = std::int16_t(*fare);
        }
    }
    return filled;
}

} // namespace FareAutoFill
