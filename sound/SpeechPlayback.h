#pragma once
// Plays synthesised speech on the speech engine's own mixer channel, one text at a time.
#include <QString>

struct Mix_Chunk;

class SpeechPlayback {
public:
    SpeechPlayback() = default;
    SpeechPlayback(const SpeechPlayback&) = delete;
    SpeechPlayback& operator=(const SpeechPlayback&) = delete;
    ~SpeechPlayback();

    // Stops what plays and starts the WAVE file; false when it cannot be played.
    bool play(const QString& wavFile);
    void stop();
    bool isPlaying() const;

private:
    Mix_Chunk* m_chunk = nullptr;
};
