#include "sound/ChunkLoader.h"

#include "sound/AudioDevice.h"
#include "sound/MediaLimits.h"
#include "sound/MidiRenderer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>
#include <SDL_mixer.h>

struct ChunkLoader::Job {
    QString file;
    SoundDecoder::SoundType type = SoundDecoder::SoundType::Unsupported;
    int rate = 0;
    Done done;
    std::shared_ptr<std::atomic_bool> cancelled = std::make_shared<std::atomic_bool>(false);
};

namespace {

// The worker thread of every MIDI rendering.
QThreadPool& midiThread()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

// Players waiting for a chunk, all on the user-interface thread.
int waitingLoaders = 0;

QThreadPool& poolFor(SoundDecoder::SoundType type)
{
    return type == SoundDecoder::SoundType::Midi ? midiThread() : *QThreadPool::globalInstance();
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
    if (!MediaLimits::fitsSeconds(seconds, rate))
        return nullptr;
    return AudioDevice::loadChunk(file);
}

// Runs on a worker thread.
Mix_Chunk* decode(const QString& file, SoundDecoder::SoundType type, int rate, const std::atomic_bool& cancelled)
{
    if (type == SoundDecoder::SoundType::Midi) {
        const QByteArray image = MidiRenderer::renderToWav(file, rate, &cancelled);
        return image.isEmpty() || cancelled ? nullptr : AudioDevice::loadChunk(image);
    }
    if (MediaLimits::decodedWaveBytes(file, rate) >= 0)
        return AudioDevice::loadChunk(file);
    return decodeCompressed(file, rate);
}

} // namespace

ChunkLoader::ChunkLoader()
    : m_alive(std::make_shared<bool>(true))
{
}

ChunkLoader::~ChunkLoader()
{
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
    MediaLimits::Verdict verdict = MediaLimits::judge(file, rate);
    // A MIDI file is small for what it plays: it is always rendered on the worker.
    if (type == SoundDecoder::SoundType::Midi && verdict != MediaLimits::Verdict::Refused)
        verdict = MediaLimits::Verdict::Background;
    if (verdict == MediaLimits::Verdict::Refused) {
        done(nullptr);
        return;
    }
    if (verdict == MediaLimits::Verdict::Inline) {
        done(AudioDevice::loadChunk(file));
        return;
    }
    setPending(std::make_shared<Job>(Job{file, type, rate, std::move(done)}));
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
    waitingLoaders += (job != nullptr) - (m_pending != nullptr);
    m_pending = std::move(job);
}

int ChunkLoader::loadingCount()
{
    return waitingLoaders;
}

bool ChunkLoader::waitForWorkers(int ms)
{
    const QDeadlineTimer deadline(ms);
    return midiThread().waitForDone(int(deadline.remainingTime()))
           && QThreadPool::globalInstance()->waitForDone(int(deadline.remainingTime()));
}

void ChunkLoader::startNext()
{
    m_running = m_pending;
    if (!m_running)
        return;
    const std::shared_ptr<Job> job = m_running;
    const std::shared_ptr<bool> alive = m_alive;
    poolFor(job->type).start([this, job, alive] {
        Mix_Chunk* chunk = job->cancelled->load() ? nullptr : decode(job->file, job->type, job->rate, *job->cancelled);
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) {
            if (chunk)
                Mix_FreeChunk(chunk);
            return;
        }
        QMetaObject::invokeMethod(
            application,
            [this, job, alive, chunk] {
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
