/*
 * Holds at most one decoded chunk: play() drops the old one, the loader hands the new one to
 * start(), and stop() frees it.
 */
#include "sound/SpeechPlayback.h"

#include "sound/AudioDevice.h"

#include <SDL_mixer.h>

SpeechPlayback::~SpeechPlayback()
{
    stop();
}

void SpeechPlayback::play(const QString& wavFile, Started started)
{
    stop();
    m_loader.load(wavFile, SoundDecoder::SoundType::Wave,
                  [this, started = std::move(started)](Mix_Chunk* chunk) { started(start(chunk)); });
}

bool SpeechPlayback::start(Mix_Chunk* chunk)
{
    m_chunk = chunk;
    if (!m_chunk)
        return false;
    return AudioDevice::play(AudioDevice::SpeechChannel, m_chunk);
}

void SpeechPlayback::stop()
{
    m_loader.cancel();
    if (!m_chunk)
        return;
    // Halting comes before freeing, since the mixer reads a chunk's samples for as long as it
    // plays.
    AudioDevice::halt(AudioDevice::SpeechChannel);
    Mix_FreeChunk(m_chunk);
    m_chunk = nullptr;
}

bool SpeechPlayback::isPlaying() const
{
    return m_loader.isLoading() || (m_chunk && AudioDevice::isPlaying(AudioDevice::SpeechChannel));
}
