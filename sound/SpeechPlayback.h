#pragma once
// Plays synthesised speech on the speech engine's own mixer channel, one text at a time.
// The WAVE file goes through the same size limits and decoding as every sound
// (ChunkLoader), so a huge file from a misbehaving synthesiser is refused and a long one
// is decoded off the user-interface thread.
#include "sound/ChunkLoader.h"

#include <QString>
#include <functional>

struct Mix_Chunk;

class SpeechPlayback {
public:
    // Called with true when the audio has started, false when the file cannot be played.
    using Started = std::function<void(bool)>;

    SpeechPlayback() = default;
    SpeechPlayback(const SpeechPlayback&) = delete;
    SpeechPlayback& operator=(const SpeechPlayback&) = delete;
    ~SpeechPlayback();

    // Stops what plays and starts the WAVE file; started may be called before this
    // returns or once the file is decoded, and never after stop().
    void play(const QString& wavFile, Started started);
    void stop();
    // Decoding or playing.
    bool isPlaying() const;

private:
    bool start(Mix_Chunk* chunk);

    Mix_Chunk* m_chunk = nullptr;
    ChunkLoader m_loader;
};
