/*
 * Runs one player's decodings so that only the newest request delivers a chunk. load() answers at
 * once for refused and small files; otherwise it stores a job as pending and starts it if no other
 * is running. The worker posts its chunk back to the application's thread, where onFinished()
 * hands it over or frees it and then starts what is waiting. If B and C are requested while A
 * runs, A's result is dropped, B never starts and C follows A.
 */
#include "sound/ChunkLoader.h"

#include "sound/AudioDevice.h"
#include "sound/ChunkDecoding.h"
#include "sound/SoundsAhead.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>
#include <SDL_mixer.h>

struct ChunkLoader::Job {
    QString file;
    SoundDecoder::SoundType type = SoundDecoder::SoundType::Unsupported;
    int rate = 0;
    Done done;
    // Shared and atomic because the user-interface thread sets it while the worker reads it.
    std::shared_ptr<std::atomic_bool> cancelled = std::make_shared<std::atomic_bool>(false);
    std::shared_ptr<const SoundsAhead> ahead = nullptr;   // holds the file's audio decoded ahead
};

namespace {

// Players waiting for a chunk, all on the user-interface thread.
int waitingLoaders = 0;

// Sounds decoded ahead that requests take instead of decoding them.
std::shared_ptr<const SoundsAhead> soundsAhead;

} // namespace

ChunkLoader::ChunkLoader()
    : m_alive(std::make_shared<bool>(true))
{
}

ChunkLoader::~ChunkLoader()
{
    // A running worker is not waited for; it holds its own references to the job and to m_alive,
    // and its result is freed once the flag is false.
    cancel();
    *m_alive = false;
}

void ChunkLoader::load(const QString& file, SoundDecoder::SoundType type, Done done)
{
    cancel();
    if (!AudioDevice::ensureOpen()) {
        done(nullptr);
        return;
    }
    const int rate = AudioDevice::sampleRate();
    const MediaLimits::Verdict verdict = ChunkDecoding::verdictFor(file, type, rate);
    if (verdict == MediaLimits::Verdict::Refused) {
        done(nullptr);
        return;
    }
    if (verdict == MediaLimits::Verdict::Inline) {
        done(AudioDevice::loadChunk(file));
        return;
    }
    auto job = std::make_shared<Job>(Job{file, type, rate, std::move(done)});
    if (soundsAhead && soundsAhead->holds(file, rate))
        job->ahead = soundsAhead;
    setPending(std::move(job));
    if (!m_running)
        startNext();
}

void ChunkLoader::cancel()
{
    if (m_pending)
        *m_pending->cancelled = true;
    setPending(nullptr);
}

void ChunkLoader::setPending(std::shared_ptr<Job> job)
{
    // Adds 1 when a request appears, subtracts 1 when it goes, and adds 0 when one replaces
    // another, so each player counts once at most.
    waitingLoaders += (job != nullptr) - (m_pending != nullptr);
    m_pending = std::move(job);
}

void ChunkLoader::setSoundsAhead(std::shared_ptr<const SoundsAhead> sounds)
{
    soundsAhead = std::move(sounds);
}

int ChunkLoader::loadingCount()
{
    return waitingLoaders;
}

bool ChunkLoader::waitForWorkers(int ms)
{
    const QDeadlineTimer deadline(ms);
    // Both waits share one deadline: of 1000 ms, a MIDI wait of 600 leaves 400 for the global
    // pool.
    return ChunkDecoding::poolFor(SoundDecoder::SoundType::Midi).waitForDone(int(deadline.remainingTime()))
           && QThreadPool::globalInstance()->waitForDone(int(deadline.remainingTime()));
}

void ChunkLoader::startNext()
{
    m_running = m_pending;
    if (!m_running)
        return;
    const std::shared_ptr<Job> job = m_running;
    const std::shared_ptr<bool> alive = m_alive;
    // A copy of audio decoded ahead waits for that decoding, on a thread other than the
    // MIDI renderings' one, which may be running it.
    QThreadPool& pool = job->ahead ? *QThreadPool::globalInstance() : ChunkDecoding::poolFor(job->type);
    pool.start([this, job, alive] {
        Mix_Chunk* chunk = job->cancelled->load() ? nullptr
                           : job->ahead           ? job->ahead->copy(job->file)
                                                  : ChunkDecoding::decode(job->file, job->type, job->rate, *job->cancelled);
        QCoreApplication* application = QCoreApplication::instance();
        // With no application there is no event loop to deliver to, so the chunk is freed here.
        if (!application) {
            if (chunk)
                Mix_FreeChunk(chunk);
            return;
        }
        QMetaObject::invokeMethod(
            application,
            [this, job, alive, chunk] {
                // Only here, on the thread that also destroys the loader, may the captured this be
                // used.
                if (*alive)
                    onFinished(job, chunk);
                else if (chunk)
                    Mix_FreeChunk(chunk);
            },
            Qt::QueuedConnection);
    });
}

void ChunkLoader::onFinished(const std::shared_ptr<Job>& job, Mix_Chunk* chunk)
{
    // Cleared, like m_pending below, before done runs, because done may call load() again and that
    // request must be able to start.
    m_running.reset();
    if (job == m_pending && !*job->cancelled) {
        setPending(nullptr);
        job->done(chunk);
        return;
    }
    if (chunk)
        Mix_FreeChunk(chunk);
    if (m_pending)
        startNext();
}
