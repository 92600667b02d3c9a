#pragma once
// The decodings that run on worker threads: a WAVE or MP3 file into a chunk at the
// mixer's format, a MIDI file rendered first. MIDI renderings share one worker thread:
// the synthesiser starts a team of threads for every thread it runs on, so one thread
// keeps that to a single team.
#include "sound/MediaLimits.h"
#include "sound/SoundDecoder.h"

#include <QString>
#include <atomic>

class QThreadPool;
struct Mix_Chunk;

namespace ChunkDecoding {

// How a player decodes file: at once, on a worker thread, or not at all. A MIDI file is
// small for what it plays: it is always rendered on the worker.
MediaLimits::Verdict verdictFor(const QString& file, SoundDecoder::SoundType type, int rate);

// Where a sound of this type is decoded.
QThreadPool& poolFor(SoundDecoder::SoundType type);

// The decoded sound (nullptr when it cannot be played); runs on a worker thread. A MIDI
// rendering stops at its next block once cancelled is set.
Mix_Chunk* decode(const QString& file, SoundDecoder::SoundType type, int rate, const std::atomic_bool& cancelled);

} // namespace ChunkDecoding
