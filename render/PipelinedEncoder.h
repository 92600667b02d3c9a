#pragma once
// The encoder working beside the ride: each frame with its sound is encoded on a worker
// thread while the ride draws the next one. A failed write shows at the next frame or
// at finish(); the file is then removed as VideoEncoder removes it.
#include "render/VideoEncoder.h"

#include <QFuture>
#include <QImage>
#include <vector>

class PipelinedEncoder {
public:
    PipelinedEncoder() = default;
    PipelinedEncoder(const PipelinedEncoder&) = delete;
    PipelinedEncoder& operator=(const PipelinedEncoder&) = delete;
    ~PipelinedEncoder();

    bool open(const QString& path, const VideoFormat& format);
    // Hands the next frame (same: unchanged since the last one) and its samples to the
    // worker once it has finished the frame before; the worker lets go of the frame once
    // converted, before its result shows. False when that one failed.
    bool add(const QImage& frame, bool same, std::vector<std::int16_t> samples);
    bool finish();
    void abandon();

    QString error() const { return m_encoder.error(); }

private:
    bool waitForWorker();

    VideoEncoder m_encoder;
    QFuture<bool> m_working;
};
