/*
 * Each check returns an accepted value unchanged, so it can stand inside an assignment, and throws
 * before returning anything else.
 */
#include "settings/SettingsChecks.h"

namespace SettingsChecks {

namespace {
[[noreturn]] void refuse(const char* name, std::int32_t value)
{
    throw CodedError{SettingsErrors::BadValue,
                        QStringLiteral("プロパティの値が不正です。（%1 = %2）")
                            .arg(QString::fromLatin1(name))
                            .arg(value)};
}
} // namespace

std::int16_t flag(const char* name, std::int16_t value)
{
    if (value != 0 && value != 1)
        refuse(name, value);
    return value;
}

std::int16_t index(const char* name, std::int16_t value, int count)
{
    // A count of 12 admits -1 to 11; a count of 0 admits only -1.
    if (value < -1 || value >= count)
        refuse(name, value);
    return value;
}

std::int32_t range(const char* name, std::int32_t value, std::int32_t low, std::int32_t high)
{
    // Both ends are accepted.
    if (value < low || value > high)
        refuse(name, value);
    return value;
}

} // namespace SettingsChecks
