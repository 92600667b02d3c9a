/*
 * Handles eight colour settings as one flat list, so that they can be taken, replaced and set back
 * together; colours, setColours and apply have to agree on its order.
 */
#include "app/LedLook.h"

#include "settings/OptionSettings.h"

namespace LedLook {

namespace {

constexpr OleColor Black = RGB(0, 0, 0);
constexpr OleColor Unlit = RGB(42, 28, 10);
constexpr OleColor Amber = RGB(255, 168, 0);
constexpr OleColor White = RGB(255, 255, 255);
constexpr qsizetype ColourCount = 8;

} // namespace

QList<OleColor> colours(const OptionSettings& s)
{
    return {s.Command8[0], s.Command8[1], s.Command8[2], s.Command9[0],
            s.Command9[1], s.Command5[0], s.Command5[1], s.Command5[2]};
}

void setColours(OptionSettings& s, const QList<OleColor>& c)
{
    // Guards the fixed indexes below; an empty list changes nothing.
    if (c.size() != ColourCount)
        return;
    s.Command8 = {c[0], c[1], c[2]};
    s.Command9 = {c[3], c[4]};
    s.Command5 = {c[5], c[6], c[7]};
}

void apply(OptionSettings& s)
{
    // Command8 gets the first three, Command9 the next two, Command5 the whites.
    setColours(s, {Black, Unlit, Amber, Black, Amber, White, White, White});
}

} // namespace LedLook
