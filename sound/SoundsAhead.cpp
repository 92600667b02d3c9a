/*
 * Decodes sounds on thread pools before they are needed and hands out copies of the result.
 * decode() stores a future for each accepted file together with its time stamp, size and mixer
 * rate; holds() compares these with the present state, and copy() turns the stored bytes into a
 * new chunk. The hash has no lock, so decode() must have returned before another thread calls
 * copy().
 */
#include "sound/SoundsAhead.h"

#include "sound/AudioDevice.h"
#include "sound/ChunkDecoding.h"
#include "sound/MidiRenderer.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <SDL_mixer.h>
#include <cstring>

namespace {

// Whether a channel decodes the file on a worker thread: a MIDI file always, another
// sound when it is too large to be decoded at once.
bool decodedOnWorker(const QString& file, SoundDecoder::SoundType type, int rate)
{
    if (file.isEmpty() || type == SoundDecoder::SoundType::Unsupported)
        return false;
    if (type == SoundDecoder::SoundType::Midi && !MidiRenderer::isMidiFile(file))
        return false;
    return ChunkDecoding::verdictFor(file, type, rate) == MediaLimits::Verdict::Background;
}

// Empty when the file cannot be played.
QByteArray decodedAudio(const QString& file, SoundDecoder::SoundType type, int rate)
{
    const std::atomic_bool neverCancelled(false);
    Mix_Chunk* chunk = ChunkDecoding::decode(file, type, rate, neverCancelled);
    if (!chunk)
        return {};
    // A deep copy, so the chunk can be freed at once and the future holds plain bytes without an
    // owner to track.
    QByteArray audio(reinterpret_cast<const char*>(chunk->abuf), qsizetype(chunk->alen));
    Mix_FreeChunk(chunk);
    return audio;
}

} // namespace

void SoundsAhead::decode(const QStringList& files)
{
    if (!AudioDevice::ensureOpen())
        return;
    const int rate = AudioDevice::sampleRate();
    for (const QString& file : files) {
        const SoundDecoder::SoundType type = SoundDecoder::typeOf(file);
        // A file listed twice is decoded once, as the first entry already holds its path.
        if (m_sounds.contains(file) || !decodedOnWorker(file, type, rate))
            continue;
        const QFileInfo info(file);
        // Stamp and size are read before the decoding starts, so a file changed meanwhile no
        // longer matches in holds().
        m_sounds.insert(file, Sound{info.lastModified(), info.size(), rate,
                                    QtConcurrent::run(&ChunkDecoding::poolFor(type), [file, type, rate] {
                                        return decodedAudio(file, type, rate);
                                    })});
    }
}

bool SoundsAhead::holds(const QString& file, int mixerRate) const
{
    const auto sound = m_sounds.constFind(file);
    if (sound == m_sounds.cend())
        return false;
    const QFileInfo info(file);
    return sound->mixerRate == mixerRate && sound->stamp == info.lastModified() && sound->bytes == info.size();
}

Mix_Chunk* SoundsAhead::copy(const QString& file) const
{
    const auto sound = m_sounds.constFind(file);
    if (sound == m_sounds.cend())
        return nullptr;
    // Blocks until the decoding has finished; an empty result means that it failed.
    const QByteArray audio = sound->audio.result();
    if (audio.isEmpty())
        return nullptr;
    // Taken from SDL's allocator, because Mix_FreeChunk() releases the samples with SDL's own free
    // function.
    auto* samples = static_cast<Uint8*>(SDL_malloc(std::size_t(audio.size())));
    if (!samples)
        return nullptr;
    std::memcpy(samples, audio.constData(), std::size_t(audio.size()));
    // The mixer only points at the samples here and does not copy them, so until allocated is set
    // they still have to be freed by hand.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, Uint32(audio.size()));
    if (!chunk) {
        SDL_free(samples);
        return nullptr;
    }
    // The samples go with the chunk when it is freed.
    chunk->allocated = 1;
    return chunk;
}
