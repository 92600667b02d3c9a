#include "app/FirstStart.h"

#include "settings/OptionSettings.h"

#include <QDir>
#include <QFileInfo>

namespace FirstStart {

namespace {

// The sound settings the samples fill, by their index in txtSelectSound: each slot gets
// the sound made for what it marks.
struct SampleSound {
    int index;
    const char* file;
};
constexpr SampleSound SampleSounds[] = {
    {0, "melody.mid"},  // route setting
    {1, "beep.wav"},    // reset
    {3, "chime.wav"},   // before an announcement, when one sound serves all
    {4, "chime.wav"},   // before an announcement of flag 1: an ordinary next stop
    {5, "pinpon.mp3"},  // flag 2: a connection, the last stop, a notice
    {6, "melody.mid"},  // flag 3: the greeting and the farewell
    {7, "beep.wav"},    // data forward and back, when one sound serves all
    {8, "beep.wav"},    // a row whose column 41 holds 1: an ordinary stop
    {9, "chime.wav"},   // 2: a stop with a connection
    {10, "melody.mid"}, // 3: the last stop
};
// The sample routes keep their stepping-sound codes in fare-data column 41.
constexpr int SampleStepSoundColumn = 41;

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
    // Stepping sounds chosen by the routes' column 41, announcement sounds by each
    // entry's sound flag, as the sample data are made for.
    settings.setOption2(1, true);
    settings.Combo1 = SampleStepSoundColumn - 1;
    settings.setOption2(3, true);
}

} // namespace FirstStart
