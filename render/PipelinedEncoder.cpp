#include "render/PipelinedEncoder.h"

#include <QtConcurrent/QtConcurrentRun>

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

bool PipelinedEncoder::waitForWorkers()
{
    const int picture = resultOf(m_picture);
    const int sound = resultOf(m_sound);
    return m_encoder.accept(picture) && m_encoder.accept(sound);
}

bool PipelinedEncoder::add(const QImage& frame, bool same, std::vector<std::int16_t> samples)
{
    // Converted here while the workers still write the frame before.
    int failure = 0;
    AVFrame* prepared = m_encoder.prepareFrame(frame, same, &failure);
    if (!waitForWorkers())
        return false;
    if (!prepared) {
        m_encoder.accept(failure);
        return false;
    }
    m_picture = QtConcurrent::run([this, prepared] { return m_encoder.writeFrame(prepared); });
    m_sound = QtConcurrent::run([this, samples = std::move(samples)] {
        return m_encoder.writeSamples(samples.data(), int(samples.size() / 2));
    });
    return true;
}

bool PipelinedEncoder::finish()
{
    return waitForWorkers() && m_encoder.finish();
}

void PipelinedEncoder::abandon()
{
    resultOf(m_picture);
    resultOf(m_sound);
    m_encoder.abandon();
}
