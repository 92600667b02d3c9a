/*
 * Converts typed cell text to stored values, and distances and degrees back to text. A parser
 * returns either the value or a Refused with a message for the user, and empty text is a valid
 * entry in its own right.
 */
#include "editor/CellText.h"

#include "routedata/StopsFile.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace CellText {

std::variant<std::int16_t, Refused> toNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::int16_t(0);
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    if (!ok) {
        // A number beyond 64 bits still reads as a number, so that it gets the range reason.
        bool digits = !t.isEmpty();
        for (qsizetype i = (t[0] == '-' || t[0] == '+') ? 1 : 0; i < t.size(); ++i)
            digits = digits && t[i].isDigit();
        // The length catches a lone sign, for which the loop above has nothing to look at and
        // digits stays true.
        if (!digits || t.size() < 2)
            return Refused{QStringLiteral("整数ではありません。")};
    }
    // A row of twenty nines fails the conversion but is refused here for its range, just as 40000
    // is.
    if (!ok || value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return Refused{QStringLiteral("-32768から32767までの整数しか保存できません。")};
    return std::int16_t(value);
}

std::variant<std::optional<double>, Refused> toKm(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::optional<double>();
    bool ok = false;
    const double km = t.toDouble(&ok);
    if (!ok || !std::isfinite(km) || km < 0)
        return Refused{QStringLiteral("0以上のキロ数を入力して下さい。")};
    return std::optional<double>(km);
}

QString ofKm(const std::optional<double>& km)
{
    return km ? QString::number(*km, 'g', 10) : QString();
}

std::variant<std::optional<int>, Refused> toTime(const QString& text)
{
    bool ok = false;
    const std::optional<int> seconds = StopsFile::parseTime(text, &ok);
    if (!ok)
        return Refused{QStringLiteral("時刻は 7:05 や 7:05:30 のように入力して下さい(24時以降は 24:10 など)。")};
    return seconds;
}

std::variant<std::optional<double>, Refused> toDegrees(const QString& text, double limit)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::optional<double>();
    bool ok = false;
    const double degrees = t.toDouble(&ok);
    // The limit itself is accepted, on both sides.
    if (!ok || !std::isfinite(degrees) || std::abs(degrees) > limit)
        return Refused{QStringLiteral("-%1から%1までの度数を入力して下さい。").arg(limit)};
    return std::optional<double>(degrees);
}

QString ofDegrees(const std::optional<double>& degrees)
{
    // The fixed seven decimals guarantee a point, so only zeros behind it are cut: 35.5000000
    // becomes 35.5, and 100.0000000 becomes 100, not 1.
    return degrees ? QString::number(*degrees, 'f', 7).remove(QRegularExpression(QStringLiteral("\\.?0+$"))) : QString();
}

} // namespace CellText
