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
    m_picture.waitForFinished();
    m_sound.waitForFinished();
}

bool PipelinedEncoder::open(const QString& path, const VideoFormat& format)
{
    return m_encoder.open(path, format);
}

// A failure removes the file: neither worker may still be writing into it then.
bool PipelinedEncoder::accept(int result)
{
    if (result < 0) {
        resultOf(m_picture);
        resultOf(m_sound);
    }
    return m_encoder.accept(result);
}

bool PipelinedEncoder::waitForPicture()
{
    return accept(resultOf(m_picture));
}

bool PipelinedEncoder::add(const QImage& frame, bool same, std::vector<std::int16_t> samples)
{
    // Converted here while the workers still write the frame before.
    int failure = 0;
    AVFrame* prepared = m_encoder.prepareFrame(frame, same, &failure);
    if (!waitForPicture())
        return false;
    if (!prepared) {
        accept(failure);
        return false;
    }
    m_picture = QtConcurrent::run([this, prepared] { return m_encoder.writeFrame(prepared); });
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
    return waitForPicture() && writeWaitingSound() && accept(resultOf(m_sound)) && m_encoder.finish();
}

void PipelinedEncoder::abandon()
{
    resultOf(m_picture);
    resultOf(m_sound);
    m_encoder.abandon();
}
