#include "sound/SoundDecoder.h"

namespace SoundDecoder {

// Compares the last three characters without asking for a dot: "a.Mp3" and "amp3" both give Mpeg,
// while "a.midi" ends in "IDI" and is Unsupported.
SoundType typeOf(const QString& path)
{
    const QString extension = path.right(3).toUpper().trimmed();
    if (extension == QLatin1String("WAV"))
        return SoundType::Wave;
    if (extension == QLatin1String("MP3"))
        return SoundType::Mpeg;
    if (extension == QLatin1String("MID"))
        return SoundType::Midi;
    return SoundType::Unsupported;
}

} // namespace SoundDecoder
