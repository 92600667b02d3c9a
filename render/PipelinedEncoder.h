#pragma once
// The encoder working beside the ride: each frame is converted on the caller's thread
// and queued for a writer thread that encodes the frames in order, and a worker encodes
// the sound half a second at a time. The queue holds several frames, so that the
// frames that take long to draw and convert (the board changed) and those that take
// long to encode overlap instead of waiting for each other. A failed write shows a few
// frames later or at finish(); the file is then removed as VideoEncoder removes it.
#include "render/VideoEncoder.h"

#include <QFuture>
#include <QImage>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class PipelinedEncoder {
public:
    PipelinedEncoder() = default;
    PipelinedEncoder(const PipelinedEncoder&) = delete;
    PipelinedEncoder& operator=(const PipelinedEncoder&) = delete;
    ~PipelinedEncoder();

    bool open(const QString& path, const VideoFormat& format);
    // Converts the next frame (changed: where it differs from the last one) and queues
    // it with its samples, first waiting for room in the queue; the picture is free
    // again on return. False when this or an earlier frame failed.
    bool add(const QImage& frame, const QRect& changed, std::vector<std::int16_t> samples);
    bool finish();
    void abandon();

    QString error() const { return m_encoder.error(); }

private:
    // Samples handed to the sound's worker at once: half a second's.
    static constexpr std::size_t SoundBatch = std::size_t(VideoFormat::SampleRate) * VideoFormat::Channels / 2;

    void writePictures();
    bool waitForRoom();
    // Ends the writer once it has written what is queued (or at once, dropping it) and
    // gives the first failure of its writes (0 when there was none).
    int stopWriter(bool dropQueued);
    bool accept(int result);
    bool writeWaitingSound();

    VideoEncoder m_encoder;
    std::thread m_writer;
    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<AVFrame*> m_queued;    // waiting or being written, oldest first
    int m_writeFailure = 0;           // the first failed write's libav error code
    bool m_closing = false;           // no more frames come
    bool m_dropping = false;          // what is queued is not written
    QFuture<int> m_sound;
    std::vector<std::int16_t> m_waitingSound;   // samples not yet handed to the worker
};
