/*
 * Chooses how and where a sound file is decoded, and decodes it. ChunkLoader first asks for the
 * verdict, then takes the pool for the type and runs the decoding there. MIDI goes through a
 * rendered WAV image, while other files are told apart by whether a WAVE header can be read.
 */
#include "sound/ChunkDecoding.h"

#include "sound/AudioDevice.h"
#include "sound/MidiRenderer.h"

#include <QThreadPool>
#include <SDL_mixer.h>

namespace ChunkDecoding {

namespace {

// The worker thread of every MIDI rendering.
QThreadPool& midiThread()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        // A negative timeout keeps the idle thread alive; an expired one would be replaced by a
        // new thread with a new team.
        pool.setExpiryTimeout(-1);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

// An MP3 file is decoded only when its decoder reports a length that fits.
Mix_Chunk* decodeCompressed(const QString& file, int rate)
{
    SDL_RWops* source = AudioDevice::openFile(file);
    Mix_Music* music = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
    if (!music)
        return nullptr;
    const double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    // An unknown length is reported as a negative number and is turned down here too.
    if (!MediaLimits::fitsSeconds(seconds, rate))
        return nullptr;
    return AudioDevice::loadChunk(file);
}

} // namespace

MediaLimits::Verdict verdictFor(const QString& file, SoundDecoder::SoundType type, int rate)
{
    const MediaLimits::Verdict verdict = MediaLimits::judge(file, rate);
    // Overrides Inline, which a small MIDI file would otherwise get; Refused stands.
    if (type == SoundDecoder::SoundType::Midi && verdict != MediaLimits::Verdict::Refused)
        return MediaLimits::Verdict::Background;
    return verdict;
}

QThreadPool& poolFor(SoundDecoder::SoundType type)
{
    return type == SoundDecoder::SoundType::Midi ? midiThread() : *QThreadPool::globalInstance();
}

Mix_Chunk* decode(const QString& file, SoundDecoder::SoundType type, int rate, const std::atomic_bool& cancelled)
{
    if (type == SoundDecoder::SoundType::Midi) {
        const QByteArray image = MidiRenderer::renderToWav(file, rate, &cancelled);
        return image.isEmpty() || cancelled ? nullptr : AudioDevice::loadChunk(image);
    }
    // Minus one means no usable WAVE header, so the length must come from the decoder.
    if (MediaLimits::decodedWaveBytes(file, rate) >= 0)
        return AudioDevice::loadChunk(file);
    return decodeCompressed(file, rate);
}

} // namespace ChunkDecoding
