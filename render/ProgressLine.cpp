/*
 * Builds the one-line progress text from a RenderProgress, with duration formatting both of its
 * times.
 */
#include "render/ProgressLine.h"

#include <algorithm>
#include <cmath>

namespace ProgressLine {

namespace {

constexpr int BarWidth = 20;

} // namespace

// Rounding comes before the split, so 59.6 gives 1:00 and not 0:60; negative values become 0:00.
// Minutes are padded to two digits only behind an hour: 65 gives 1:05, 3725 gives 1:02:05.
QString duration(double seconds)
{
    const auto whole = qint64(std::max(0.0, std::round(seconds)));
    const qint64 hours = whole / 3600;
    const QString minutesSeconds = QStringLiteral("%1:%2").arg(whole / 60 % 60, hours ? 2 : 1, 10, QLatin1Char('0'))
                                       .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return hours ? QStringLiteral("%1:%2").arg(hours).arg(minutesSeconds) : minutesSeconds;
}

QString text(const RenderProgress& progress)
{
    // lastRow is 0 until the route is set, which leaves the bar empty; the clamp keeps both string
    // lengths below from going negative.
    const double done = progress.lastRow > 0 ? std::clamp(double(progress.row) / progress.lastRow, 0.0, 1.0) : 0;
    const int filled = int(std::round(done * BarWidth));
    const QString bar = QString(filled, QLatin1Char('#')) + QString(BarWidth - filled, QLatin1Char('-'));
    const QString left = progress.secondsLeft ? duration(*progress.secondsLeft) : QStringLiteral("--:--");
    return QStringLiteral("[%1] 行 %2/%3  動画 %4  速度 %5倍  残り %6")
        .arg(bar)
        .arg(progress.row)
        .arg(progress.lastRow)
        .arg(duration(progress.videoSeconds))
        .arg(progress.speed, 0, 'f', 1)
        .arg(left);
}

} // namespace ProgressLine
