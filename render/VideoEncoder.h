#pragma once
// Writes a video file of board frames and their sound. The file grows under a
// temporary name beside the target and takes the target's name only when finish()
// has completed it; a failure, or an encoder dropped unfinished, removes it, so the
// target is either a whole, playable file or left as it was.
#include "render/AudioStream.h"
#include "render/VideoFormat.h"
#include "render/VideoStream.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>

struct AVFormatContext;
struct AVFrame;

class VideoEncoder {
public:
    VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;
    ~VideoEncoder();

    // False, with error() telling why, when the name, the folder or the codecs do not
    // allow it; nothing is left behind then.
    bool open(const QString& path, const VideoFormat& format);
    // The next picture (format.size; changed: where it differs from the one before)
    // and the samples that play with it. False on a failed write: the file is then
    // removed.
    bool addFrame(const QImage& frame, const QRect& changed);
    bool addSamples(const std::int16_t* interleaved, int frames);
    // addFrame and addSamples in parts, for a picture converted on one thread while the
    // one before it is encoded on a second and its samples on a third (see
    // VideoStream::prepare). writeFrame and writeSamples may run at the same time; each
    // gives 0 or a libav error code, which accept() takes once neither runs. A
    // prepareFrame that gives nullptr is ended likewise with accept(failure).
    AVFrame* prepareFrame(const QImage& frame, const QRect& changed, int* failure);
    int writeFrame(AVFrame* prepared);
    int writeSamples(const std::int16_t* interleaved, int frames);
    // False, with the file removed, when result is a failure or the file has gone.
    bool accept(int result);
    // Completes the file and puts it in place under its name.
    bool finish();
    // Removes what has been written.
    void abandon();

    QString error() const { return m_error; }
    std::int64_t frames() const { return m_video.frames(); }

private:
    bool refuseTarget(const QString& path);
    bool createPartFile();
    bool check(int result);
    void close();

    QString m_path;
    QString m_partPath;
    QString m_error;
    AVFormatContext* m_file = nullptr;
    std::mutex m_muxing;
    VideoStream m_video;
    AudioStream m_audio;
    bool m_open = false;
};
