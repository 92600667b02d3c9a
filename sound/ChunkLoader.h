#pragma once
// Decodes sounds into mixer chunks for one player (a sound channel or the speech engine),
// one at a time. Small WAVE files are decoded at once; larger files, MP3 files and MIDI
// renderings are decoded on a worker thread, and the result is handed over on the
// user-interface thread. A newer request cancels the older: a MIDI rendering stops at
// its next block, and a decoding that cannot be stopped has its result dropped. At most
// one decoding per player runs at any time; requests made meanwhile wait, and only the
// newest of them is started. MIDI renderings of all players share one worker thread: the
// synthesiser starts a team of threads for every thread it runs on, so one thread keeps
// that to a single team.
#include "sound/SoundDecoder.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class SoundsAhead;
struct Mix_Chunk;

class ChunkLoader {
public:
    // Called on the user-interface thread with the decoded chunk (nullptr when the sound
    // cannot be played); the receiver owns the chunk.
    using Done = std::function<void(Mix_Chunk*)>;

    ChunkLoader();
    ChunkLoader(const ChunkLoader&) = delete;
    ChunkLoader& operator=(const ChunkLoader&) = delete;
    ~ChunkLoader();

    // Cancels what was requested before and decodes file; done may be called before this
    // returns (small files) or later.
    void load(const QString& file, SoundDecoder::SoundType type, Done done);
    // Cancels the request; its done is never called.
    void cancel();
    // A request is waiting for its chunk.
    bool isLoading() const { return m_pending != nullptr; }
    // How many players wait for a chunk (a renderer holds its time until none does).
    static int loadingCount();
    // Sounds decoded ahead: a request for one of them, unchanged since, takes a copy of
    // its audio instead of decoding the file (nullptr: none). Requests made before keep
    // what they had.
    static void setSoundsAhead(std::shared_ptr<const SoundsAhead> sounds);

    // Waits up to ms milliseconds until no decoding of any player runs (at the end of the
    // program, and for tests); true when none is left.
    static bool waitForWorkers(int ms);

private:
    struct Job;
    void startNext();
    void setPending(std::shared_ptr<Job> job);
    void onFinished(const std::shared_ptr<Job>& job, Mix_Chunk* chunk);

    std::shared_ptr<Job> m_pending;   // the request whose chunk is awaited
    std::shared_ptr<Job> m_running;   // the decoding on the worker thread
    std::shared_ptr<bool> m_alive;    // false once this loader is gone
};
