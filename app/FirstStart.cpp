#include "app/FirstStart.h"

#include "settings/OptionSettings.h"

#include <QDir>
#include <QFileInfo>

namespace FirstStart {

namespace {

// The sound settings the samples fill, by their index in txtSelectSound.
struct SampleSound {
    int index;
    const char* file;
};
constexpr SampleSound SampleSounds[] = {
    {0, "chime.wav"},   // route setting
    {1, "beep.wav"},    // keypad keys and digit lists
    {3, "chime.wav"},   // before an announcement
    {7, "pinpon.mp3"},  // data forward and back
};

} // namespace

bool wantsSamples(const QString& settingsFile, const QString& workingDir)
{
    if (QFileInfo::exists(settingsFile))
        return false;
    return QDir(workingDir).entryList({QStringLiteral("*.hy3")}, QDir::Files).isEmpty();
}

void useSamples(OptionSettings& settings, const QString& samplesDir)
{
    const QDir samples(samplesDir);
    settings.Text2[0] = samples.absolutePath();
    settings.Text2[1] = samples.absolutePath();
    for (const SampleSound& sound : SampleSounds)
        settings.txtSelectSound[sound.index] = samples.filePath(QLatin1String(sound.file));
}

} // namespace FirstStart
