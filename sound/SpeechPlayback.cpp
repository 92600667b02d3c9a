#include "sound/SpeechPlayback.h"

#include "sound/AudioDevice.h"

#include <SDL_mixer.h>

SpeechPlayback::~SpeechPlayback()
{
    stop();
}

bool SpeechPlayback::play(const QString& wavFile)
{
    stop();
    m_chunk = AudioDevice::loadChunk(wavFile);
    if (!m_chunk)
        return false;
    return Mix_PlayChannel(AudioDevice::kSpeechChannel, m_chunk, 0) >= 0;
}

void SpeechPlayback::stop()
{
    if (!m_chunk)
        return;
    Mix_HaltChannel(AudioDevice::kSpeechChannel);
    Mix_FreeChunk(m_chunk);
    m_chunk = nullptr;
}

bool SpeechPlayback::isPlaying() const
{
    return m_chunk && Mix_Playing(AudioDevice::kSpeechChannel) != 0;
}
