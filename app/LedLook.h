#pragma once
// The LED look's colours: black cells with a dim unlit pattern and amber segments, a
// black strip with amber dots and white ticket numbers, and the colour settings it
// replaces, so that turning it off can set them back.
#include "base/Colors.h"

#include <QList>

class OptionSettings;

namespace LedLook {

// The colour settings the LED look sets: Command8(0..2), Command9(0..1), Command5(0..2).
QList<OleColor> colours(const OptionSettings& settings);
// Sets them from a list of that order; a list of any other length sets nothing.
void setColours(OptionSettings& settings, const QList<OleColor>& colours);
// The LED look's own colours.
void apply(OptionSettings& settings);

} // namespace LedLook
