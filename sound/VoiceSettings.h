#pragma once
// How the announcements sound: speed, pitch, volume and intonation, turned into the
// synthesiser's options and kept in a file of their own beside the settings file.
#include <QString>
#include <QStringList>

struct VoiceSettings {
    double speed = 1.0;       // speaking rate, 1.0 = normal
    double pitch = 0.0;       // shift in half tones
    double volume = 0.0;      // gain in dB
    double intonation = 1.0;  // weight of the pitch contour, 1.0 = normal

    // The synthesiser's options for these settings.
    QStringList arguments() const;
    // Identifies the settings in the synthesis cache.
    QString key() const;

    bool operator==(const VoiceSettings&) const = default;

    // ProgramInfo::sideFilePath(".voice.ini"), beside the settings file.
    static QString defaultFilePath();
    // Missing, broken or non-finite values read as the defaults, others are clamped to
    // the dialog's ranges. A path that is not a regular file is neither read nor written.
    static VoiceSettings load(const QString& path);
    void save(const QString& path) const;
};

// The ranges the voice dialog offers.
namespace VoiceRange {
constexpr double SpeedMin = 0.5, SpeedMax = 2.0;
constexpr double PitchMin = -12.0, PitchMax = 12.0;
constexpr double VolumeMin = -20.0, VolumeMax = 10.0;
constexpr double IntonationMin = 0.0, IntonationMax = 2.0;
} // namespace VoiceRange
