#include "editor/CellText.h"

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
        if (!digits || t.size() < 2)
            return Refused{QStringLiteral("整数ではありません。")};
    }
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

} // namespace CellText
