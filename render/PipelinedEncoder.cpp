#include "render/PipelinedEncoder.h"

#include <QtConcurrent/QtConcurrentRun>

PipelinedEncoder::~PipelinedEncoder()
{
    m_working.waitForFinished();
}

bool PipelinedEncoder::open(const QString& path, const VideoFormat& format)
{
    return m_encoder.open(path, format);
}

bool PipelinedEncoder::waitForWorker()
{
    if (!m_working.isValid())
        return true;
    const bool ok = m_working.result();
    m_working = {};
    return ok;
}

bool PipelinedEncoder::add(const QImage& frame, bool same, std::vector<std::int16_t> samples)
{
    if (!waitForWorker())
        return false;
    m_working = QtConcurrent::run([this, picture = frame, same, samples = std::move(samples)]() mutable {
        const bool added = m_encoder.addFrame(picture, same);
        // The frame is let go before the result shows, so that the caller may draw into
        // its own copy again without it being copied.
        picture = QImage();
        return added && m_encoder.addSamples(samples.data(), int(samples.size() / 2));
    });
    return true;
}

bool PipelinedEncoder::finish()
{
    return waitForWorker() && m_encoder.finish();
}

void PipelinedEncoder::abandon()
{
    m_working.waitForFinished();
    m_working = {};
    m_encoder.abandon();
}
