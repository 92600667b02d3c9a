/*
 * Plays one sound at a time on a fixed mixer channel. play() first tries to reuse the decoded
 * chunk, otherwise it closes the channel and hands the file to the loader, whose callback start()
 * keeps the chunk and plays it.
 */
#include "sound/SoundChannel.h"

#include "sound/AudioDevice.h"
#include "sound/MidiRenderer.h"

#include <QFileInfo>
#include <SDL_mixer.h>

SoundChannel::SoundChannel(int mixerChannel)
    : m_mixerChannel(mixerChannel)
{
}

SoundChannel::~SoundChannel()
{
    close();
}

void SoundChannel::close()
{
    // The loader is cancelled first, and the mixer channel is halted before the chunk it reads
    // from is freed.
    m_loader.cancel();
    if (m_chunk) {
        AudioDevice::halt(m_mixerChannel);
        Mix_FreeChunk(m_chunk);
        m_chunk = nullptr;
    }
    m_file.clear();
    m_stamp = {};
}

bool SoundChannel::isBusy() const
{
    return m_loader.isLoading() || (m_chunk && AudioDevice::isPlaying(m_mixerChannel));
}

bool SoundChannel::isDecoding() const
{
    return m_loader.isLoading();
}

qint64 SoundChannel::lengthMs() const
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!m_chunk || Mix_QuerySpec(&frequency, &format, &channels) == 0)
        return 0;
    // At 48000 Hz, stereo, 16 bits this is 192000, so a chunk of 96000 bytes lasts 500 ms.
    const qint64 bytesPerSecond = qint64(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return bytesPerSecond > 0 ? qint64(m_chunk->alen) * 1000 / bytesPerSecond : 0;
}

void SoundChannel::play(const QString& file, SoundDecoder::SoundType type)
{
    const QDateTime stamp = QFileInfo(file).lastModified();
    if (replay(file, stamp))
        return;
    close();
    if (type == SoundDecoder::SoundType::Unsupported || !AudioDevice::ensureOpen())
        return;
    if (type == SoundDecoder::SoundType::Midi && !MidiRenderer::isMidiFile(file))
        return;
    // Set before loading, because a failed decoding ends in close(), which has to clear them
    // again.
    m_file = file;
    m_stamp = stamp;
    m_loader.load(file, type, [this](Mix_Chunk* chunk) { start(chunk); });
}

bool SoundChannel::replay(const QString& file, const QDateTime& stamp)
{
    if (!m_chunk || m_file != file || m_stamp != stamp)
        return false;
    AudioDevice::play(m_mixerChannel, m_chunk);
    return true;
}

void SoundChannel::start(Mix_Chunk* chunk)
{
    if (!chunk) {
        close();
        return;
    }
    m_chunk = chunk;
    AudioDevice::play(m_mixerChannel, m_chunk);
}
