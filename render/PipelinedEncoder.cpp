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
    // Converted here while the worker still writes the frame before.
    int failure = 0;
    AVFrame* prepared = m_encoder.prepareFrame(frame, same, &failure);
    if (!waitForWorker())
        return false;
    if (!prepared) {
        m_encoder.fail(failure);
        return false;
    }
    m_working = QtConcurrent::run([this, prepared, samples = std::move(samples)] {
        return m_encoder.writeFrame(prepared) && m_encoder.addSamples(samples.data(), int(samples.size() / 2));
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
