#include "sound/SoundDecoder.h"

#include "sound/AudioDevice.h"

namespace SoundDecoder {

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

Mix_Chunk* decode(const QString& path, SoundType type)
{
    if (type != SoundType::Wave && type != SoundType::Mpeg)
        return nullptr;
    return AudioDevice::loadChunk(path);
}

} // namespace SoundDecoder
