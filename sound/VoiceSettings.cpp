/*
 * Converts a voice between its numbers, the synthesiser's options and the settings file. The
 * option list also serves as the cache key, so a change to its options, order or number format
 * changes the keys as well. load() and save() must use the same entry names.
 */
#include "sound/VoiceSettings.h"

#include "base/ProgramInfo.h"
#include "base/SideSettings.h"

#include <QSettings>

namespace {

QString number(double value)
{
    // Fixed two decimals with a point in any locale. Values that round alike share a key: 1.001
    // and 1.004 both give 1.00.
    return QString::number(value, 'f', 2);
}

double readValue(const QSettings& file, const char* name, double fallback, double low, double high)
{
    return SideSettings::number(file, QLatin1String(name), fallback, low, high);
}

} // namespace

QStringList VoiceSettings::arguments() const
{
    return {QStringLiteral("-r"), number(speed), QStringLiteral("-fm"), number(pitch),
            QStringLiteral("-g"), number(volume), QStringLiteral("-jf"), number(intonation)};
}

QString VoiceSettings::key() const
{
    return arguments().join(QLatin1Char(' '));
}

QString VoiceSettings::defaultFilePath()
{
    return ProgramInfo::sideFilePath(QStringLiteral(".voice.ini"));
}

VoiceSettings VoiceSettings::load(const QString& path)
{
    using namespace VoiceRange;
    // Starts with the defaults, and each field passes its own as the fallback for its entry.
    VoiceSettings voice;
    const SideSettings::File side(path);
    const QSettings& file = side.values();
    voice.speed = readValue(file, "Voice/Speed", voice.speed, SpeedMin, SpeedMax);
    voice.pitch = readValue(file, "Voice/Pitch", voice.pitch, PitchMin, PitchMax);
    voice.volume = readValue(file, "Voice/Volume", voice.volume, VolumeMin, VolumeMax);
    voice.intonation = readValue(file, "Voice/Intonation", voice.intonation, IntonationMin, IntonationMax);
    return voice;
}

void VoiceSettings::save(const QString& path) const
{
    SideSettings::File side(path);
    QSettings& file = side.values();
    file.setValue(QStringLiteral("Voice/Speed"), speed);
    file.setValue(QStringLiteral("Voice/Pitch"), pitch);
    file.setValue(QStringLiteral("Voice/Volume"), volume);
    file.setValue(QStringLiteral("Voice/Intonation"), intonation);
    side.save();
}
