#pragma once
// One named sound channel on its own mixer channel, holding at most one sound.
// Small WAVE files are decoded at once; larger files, MP3 files and MIDI renderings are
// decoded on a worker thread (ChunkLoader) and start when they are ready, so the
// user-interface thread never decodes a large file or renders music.
#include "sound/ChunkLoader.h"
#include "sound/SoundDecoder.h"

#include <QDateTime>
#include <QString>

struct Mix_Chunk;

class SoundChannel {
public:
    explicit SoundChannel(int mixerChannel);
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;
    ~SoundChannel();

    // Stops the sound and forgets it (a decoding still running is cancelled).
    void close();
    // Opens file and plays it from the start; the channel is closed when it cannot be
    // decoded or lies beyond the media limits (MediaLimits). The same unchanged file is
    // played again without decoding it again.
    void play(const QString& file, SoundDecoder::SoundType type);

    // The file of the open sound (empty when closed).
    QString file() const { return m_file; }
    // Decoding or playing.
    bool isBusy() const;
    bool isDecoding() const;
    // How long the decoded sound lasts, in milliseconds (0 when there is none).
    qint64 lengthMs() const;

private:
    bool replay(const QString& file, const QDateTime& stamp);
    void start(Mix_Chunk* chunk);

    int m_mixerChannel;
    Mix_Chunk* m_chunk = nullptr;
    QString m_file;
    QDateTime m_stamp;               // modification time of the file when it was decoded
    ChunkLoader m_loader;
};
