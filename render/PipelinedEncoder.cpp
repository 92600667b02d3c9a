#include "render/PipelinedEncoder.h"

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace {

// The result of a write (0 when there was none), once it has ended.
int resultOf(QFuture<int>& write)
{
    const int result = write.isValid() ? write.result() : 0;
    write = {};
    return result;
}

} // namespace

PipelinedEncoder::~PipelinedEncoder()
{
    stopWriter(true);
    m_sound.waitForFinished();
}

bool PipelinedEncoder::open(const QString& path, const VideoFormat& format)
{
    if (!m_encoder.open(path, format))
        return false;
    m_writer = std::thread([this] { writePictures(); });
    return true;
}

// The writer thread: the queued frames in order, until the queue is closed and empty.
// After a failure, or when dropping, the rest is left unwritten.
void PipelinedEncoder::writePictures()
{
    std::unique_lock<std::mutex> lock(m_queueLock);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return !m_queued.empty() || m_closing; });
        if (m_queued.empty())
            return;
        if (m_writeFailure == 0 && !m_dropping) {
            AVFrame* next = m_queued.front();
            lock.unlock();
            const int result = m_encoder.writeFrame(next);
            lock.lock();
            if (result < 0 && m_writeFailure == 0)
                m_writeFailure = result;
        }
        m_queued.pop_front();
        m_queueChanged.notify_all();
    }
}

bool PipelinedEncoder::waitForRoom()
{
    int failure = 0;
    {
        std::unique_lock<std::mutex> lock(m_queueLock);
        m_queueChanged.wait(lock, [this] {
            return m_queued.size() < VideoStream::FramesInFlight || m_writeFailure < 0;
        });
        failure = m_writeFailure;
    }
    return accept(failure);
}

int PipelinedEncoder::stopWriter(bool dropQueued)
{
    if (!m_writer.joinable())
        return 0;
    {
        const std::lock_guard<std::mutex> lock(m_queueLock);
        m_closing = true;
        m_dropping = dropQueued;
    }
    m_queueChanged.notify_all();
    m_writer.join();
    return m_writeFailure;
}

// A failure removes the file: neither the writer nor the sound's worker may still be
// writing into it then.
bool PipelinedEncoder::accept(int result)
{
    if (result < 0) {
        stopWriter(true);
        resultOf(m_sound);
    }
    return m_encoder.accept(result);
}

bool PipelinedEncoder::add(const QImage& frame, const QRect& changed, std::vector<std::int16_t> samples)
{
    if (!waitForRoom())
        return false;
    int failure = 0;
    AVFrame* prepared = m_encoder.prepareFrame(frame, changed, &failure);
    if (!prepared)
        return accept(failure);
    {
        const std::lock_guard<std::mutex> lock(m_queueLock);
        m_queued.push_back(prepared);
    }
    m_queueChanged.notify_all();
    m_waitingSound.insert(m_waitingSound.end(), samples.begin(), samples.end());
    if (m_waitingSound.size() >= SoundBatch)
        return writeWaitingSound();
    return true;
}

// The sound goes to its worker in batches: a thread handed work for every frame spends
// about as long waking up as the work takes.
bool PipelinedEncoder::writeWaitingSound()
{
    if (!accept(resultOf(m_sound)))
        return false;
    m_sound = QtConcurrent::run([this, samples = std::exchange(m_waitingSound, {})] {
        return m_encoder.writeSamples(samples.data(), int(samples.size() / 2));
    });
    return true;
}

bool PipelinedEncoder::finish()
{
    return accept(stopWriter(false)) && writeWaitingSound() && accept(resultOf(m_sound)) && m_encoder.finish();
}

void PipelinedEncoder::abandon()
{
    stopWriter(true);
    resultOf(m_sound);
    m_encoder.abandon();
}
