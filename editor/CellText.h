#pragma once
// What a typed cell text means: a 16-bit number for the ticket number and the data
// columns, a distance in kilometres, or the reason it cannot be stored.
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace CellText {

struct Refused {
    QString reason;
};

// Empty text is 0; otherwise a decimal integer from -32768 to 32767.
std::variant<std::int16_t, Refused> toNumber(const QString& text);

// Empty text is no distance; otherwise a decimal number of kilometres, 0 or more.
std::variant<std::optional<double>, Refused> toKm(const QString& text);

QString ofKm(const std::optional<double>& km);

// Empty text is no time; otherwise H:MM or H:MM:SS of the service day (24:10 past midnight).
std::variant<std::optional<int>, Refused> toTime(const QString& text);

// Empty text is no coordinate; otherwise degrees from -limit to limit.
std::variant<std::optional<double>, Refused> toDegrees(const QString& text, double limit);
QString ofDegrees(const std::optional<double>& degrees);

} // namespace CellText
