/*
 * Turns a cell's value into the text it lights and corrects the properties that steer this.
 * shownText runs the steps in a fixed order: zero rule, zero fill, shift spaces, cut to keta. The
 * functions keep no state of their own, so a call needs no earlier one.
 */
#include "panel/DegitRules.h"

#include <algorithm>

namespace DegitRules {

std::int16_t correctKeta(std::int16_t keta)
{
    return (keta >= 1 && keta <= 15) ? keta : std::int16_t(4);
}

std::int16_t correctDegitSize(std::int16_t size)
{
    return (size >= 1 && size <= 3) ? size : std::int16_t(0);
}

std::int16_t correctFillZero(std::int16_t fill, std::int16_t keta)
{
    return std::min(fill, keta);
}

// Negative modes pass through; applyZeroRule then returns the value unchanged by its default case.
std::int16_t correctZeroMode(std::int16_t mode)
{
    return mode >= 4 ? std::int16_t(0) : mode;
}

std::int16_t correctShift(std::int16_t shift, std::int16_t keta)
{
    // std::clamp needs a lower bound no greater than the upper one, so a keta of 0 still gives the
    // range 0..0.
    const std::int16_t highest = std::max<std::int16_t>(0, std::int16_t(keta - 1));
    return std::clamp<std::int16_t>(shift, 0, highest);
}

namespace {

bool equalsNumber(const Variant& v, std::int64_t n)
{
    if (v.isEmpty())
        return false;
    const std::optional<std::int64_t> number = v.numericValue();
    return number && *number == n;
}

} // namespace

Variant applyZeroRule(const Variant& v, std::int16_t zeroMode)
{
    switch (zeroMode) {
    case 0:
        return (equalsNumber(v, 0) || v.isEmptyText()) ? Variant(QString()) : v;
    case 1:
        return (equalsNumber(v, 0) || v.isEmptyText()) ? Variant(0) : v;
    case 2:
        // Tested first and returned at once, so -1 ends as 0 and is not blanked by the test for 0
        // below.
        if (equalsNumber(v, -1))
            return Variant(0);
        return equalsNumber(v, 0) ? Variant(QString()) : v;
    case 3:
        return (equalsNumber(v, -1) || equalsNumber(v, 0) || v.isEmptyText()) ? Variant(0) : v;
    default:
        return v;
    }
}

Variant applyZeroFill(const Variant& v, std::int16_t fillZero)
{
    const std::optional<std::int64_t> number = v.numericValue();
    if (!number || fillZero <= 0)
        return v;
    const std::int64_t magnitude = *number < 0 ? -*number : *number;
    const QString digits = QString::number(magnitude).rightJustified(fillZero, QLatin1Char('0'));
    return Variant(*number < 0 ? QLatin1Char('-') + digits : digits);
}

QString shownText(const Variant& value, std::int16_t zeroMode, std::int16_t fillZero,
                  std::int16_t shift, std::int16_t keta)
{
    QString text = applyZeroFill(applyZeroRule(value, zeroMode), fillZero).toText();
    // The spaces push the digits left: with keta 4, a value of 7, fill 3 and shift 2 give "007",
    // then two spaces after it, and the last four characters keep "07" and the spaces.
    if (shift >= 1)
        text += QString(shift, QLatin1Char(' '));
    return text.right(std::max<int>(0, keta));
}

} // namespace DegitRules
