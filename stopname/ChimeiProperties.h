/*
 * Holds the keys and default values shared by reading and writing the strip control's properties.
 * Since defaults are not written out, changing one here also changes what already stored maps
 * without that entry mean.
 */
#pragma once
// Names and defaults of the strip control's stored properties.
#include "base/widgets/ColorConversion.h"

#include <QString>
#include <cstdint>

namespace ChimeiProperties {

inline const QString BackColorName = QStringLiteral("BackColor");
inline const QString ForeColorName = QStringLiteral("ForeColor");
inline const QString SpeedName = QStringLiteral("Speed");
inline const QString ScrollStartWaitName = QStringLiteral("ScrollStartWait");
inline const QString ModeName = QStringLiteral("Mode");
inline const QString AppearanceName = QStringLiteral("Appearance");
inline const QString FontModeName = QStringLiteral("FontMode");
inline const QString FontBoldName = QStringLiteral("FontBold");

inline constexpr OleColor DefaultBackColor = 8421504;   // grey 128, 128, 128
// Red sits in the lowest byte: 48895 is 190 * 256 + 255, giving green 190 and red 255 with no
// blue.
inline constexpr OleColor DefaultForeColor = 48895;     // amber 255, 190, 0
// The explicit integer widths matter, because the templates that read and write the map take their
// type from these constants.
inline constexpr std::int16_t DefaultSpeed = 5;
inline constexpr std::int32_t DefaultScrollStartWait = 1500;
inline constexpr std::int16_t DefaultMode = 0;
inline constexpr std::int16_t DefaultAppearance = 1;
inline constexpr std::int16_t DefaultFontMode = 0;
inline constexpr bool DefaultFontBold = false;

} // namespace ChimeiProperties
