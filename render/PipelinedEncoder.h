#pragma once
// The encoder working beside the ride: each frame is converted on the caller's thread
// while one worker thread encodes the one before, and another encodes the sound half a
// second at a time. A failed write shows a few frames later or at finish(); the file is
// then removed as VideoEncoder removes it.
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
    // Converts the next frame (same: unchanged since the last one) and hands it with its
    // samples to the workers once they have finished the frame before; the picture is
    // free again on return. False when this or the frame before failed.
    bool add(const QImage& frame, bool same, std::vector<std::int16_t> samples);
    bool finish();
    void abandon();

    QString error() const { return m_encoder.error(); }

private:
    // Samples handed to the sound's worker at once: half a second's.
    static constexpr std::size_t SoundBatch = std::size_t(VideoFormat::SampleRate) * VideoFormat::Channels / 2;

    bool accept(int result);
    bool waitForPicture();
    bool writeWaitingSound();

    VideoEncoder m_encoder;
    QFuture<int> m_picture;
    QFuture<int> m_sound;
    std::vector<std::int16_t> m_waitingSound;   // samples not yet handed to the worker
};
