/*
 * Loads the strip control's eight properties from a name-to-value map and saves them back, leaving
 * out values equal to their defaults. Both directions use the same names and defaults, so a
 * missing entry reads back as the default it stood for.
 */
#include "stopname/ChimeiProperties.h"

#include "stopname/ChimeiCtl_A.h"

using namespace ChimeiProperties;

namespace {
// The fallback covers only a missing name; a stored value that cannot be converted to T gives
// QVariant's default-constructed T, such as 0.
template <class T>
T valueOr(const QVariantMap& bag, const QString& name, T fallback)
{
    const auto it = bag.constFind(name);
    return it == bag.constEnd() ? fallback : it->value<T>();
}

// Value and fallback share one T, so a field and its default need exactly the same type to
// compile.
template <class T>
void putIfChanged(QVariantMap& bag, const QString& name, T value, T fallback)
{
    if (value != fallback)
        bag.insert(name, QVariant::fromValue(value));
}
} // namespace

// A property missing from the map goes back to its default rather than keeping its current value,
// so an empty map resets all eight.
void ChimeiCtl_A::ReadProperties(const QVariantMap& bag)
{
    // Reading sets the fields directly: nothing is marked changed and the frame keeps
    // its size whatever border style it gets.
    backColor_ = valueOr(bag, BackColorName, DefaultBackColor);
    foreColor_ = valueOr(bag, ForeColorName, DefaultForeColor);
    speed_ = valueOr(bag, SpeedName, DefaultSpeed);
    scrollStartWait_ = valueOr(bag, ScrollStartWaitName, DefaultScrollStartWait);
    mode_ = valueOr(bag, ModeName, DefaultMode);
    appearance_ = valueOr(bag, AppearanceName, DefaultAppearance);
    fontMode_ = valueOr(bag, FontModeName, DefaultFontMode);
    fontBold_ = valueOr(bag, FontBoldName, DefaultFontBold);
    clearCanvas();
}

QVariantMap ChimeiCtl_A::WriteProperties() const
{
    // Starts empty, so a control with only default values yields an empty map.
    QVariantMap bag;
    putIfChanged(bag, BackColorName, backColor_, DefaultBackColor);
    putIfChanged(bag, ForeColorName, foreColor_, DefaultForeColor);
    putIfChanged(bag, SpeedName, speed_, DefaultSpeed);
    putIfChanged(bag, ScrollStartWaitName, scrollStartWait_, DefaultScrollStartWait);
    putIfChanged(bag, ModeName, mode_, DefaultMode);
    putIfChanged(bag, AppearanceName, appearance_, DefaultAppearance);
    putIfChanged(bag, FontModeName, fontMode_, DefaultFontMode);
    putIfChanged(bag, FontBoldName, fontBold_, DefaultFontBold);
    return bag;
}
