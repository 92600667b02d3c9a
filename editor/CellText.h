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

} // namespace CellText
