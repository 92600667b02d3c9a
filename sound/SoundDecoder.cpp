#include "sound/SoundDecoder.h"

#include "sound/AudioDevice.h"
#include "sound/MidiRenderer.h"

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
    if (!AudioDevice::ensureOpen())
        return nullptr;
    switch (type) {
    case SoundType::Wave:
    case SoundType::Mpeg:
        return AudioDevice::loadChunk(path);
    case SoundType::Midi:
        return AudioDevice::loadChunk(MidiRenderer::renderToWav(path, AudioDevice::sampleRate()));
    case SoundType::Unsupported:
        break;
    }
    return nullptr;
}

} // namespace SoundDecoder
