#pragma once
// The route the stepping benchmarks step along: 45 sections whose stop names alternate
// between a long one that scrolls and a short one that does not, and fares that grow
// with the distance travelled.
#include "route/FareFile.h"

#include <QString>
#include <vector>

inline constexpr int SteppingSections = 45;

inline bool writeSteppingRoute(const QString& path)
{
    std::vector<FareRow> rows(SteppingSections);
    for (int r = 1; r <= SteppingSections; ++r) {
        FareRow& row = rows[std::size_t(r - 1)];
        row.StopName = r % 2 ? QStringLiteral("駅前バスターミナル%1").arg(r) : QStringLiteral("本町%1").arg(r);
        row.TicketNumber = std::int16_t(r);
        for (int k = 1; k <= FareFile::ColumnCount; ++k)
            row.Columns[std::size_t(k)] = std::int16_t(k <= r ? 150 + 10 * (r - k) : 0);
    }
    return !FareFile::writeFile(path, rows).has_value();
}
