#pragma once
// One named sound channel on its own mixer channel, holding at most one sound.
// WAV and MP3 files are decoded at once; a MIDI file is rendered on a worker thread and
// starts when it is ready, so the user-interface thread never renders music.
#include "sound/SoundDecoder.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

struct Mix_Chunk;

class SoundChannel {
public:
    explicit SoundChannel(int mixerChannel);
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;
    ~SoundChannel();

    // Stops the sound and forgets it (a rendering still running is dropped).
    void close();
    // Opens file and plays it from the start; the channel is closed when it cannot be
    // decoded. The same unchanged file is played again without decoding it again.
    void play(const QString& file, SoundDecoder::SoundType type);

    // The file of the open sound (empty when closed).
    QString file() const { return m_file; }
    // Rendering or playing.
    bool isBusy() const;

private:
    bool replay(const QString& file, const QDateTime& stamp);
    void renderMidi(const QString& file);
    void onRendered(std::uint64_t request, const QByteArray& wavImage);
    void start(Mix_Chunk* chunk);

    int m_mixerChannel;
    Mix_Chunk* m_chunk = nullptr;
    QString m_file;
    QDateTime m_stamp;               // modification time of the file when it was decoded
    std::uint64_t m_requests = 0;
    std::uint64_t m_rendering = 0;   // the request whose rendering is awaited, 0 when none
};
