#pragma once
// The picture track of a video file: board frames (QImage, 32-bit ARGB) converted to the
// codec's pixel format and encoded. A frame that has not changed since the last one is
// encoded again from its conversion.
#include "render/VideoFormat.h"

#include <QImage>
#include <QString>
#include <cstdint>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;
struct SwsContext;

class VideoStream {
public:
    VideoStream() = default;
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;
    ~VideoStream();

    // Adds the track to the file; on false why tells the reason.
    bool open(AVFormatContext* file, VideoContainer container, const VideoFormat& format, QString* why);
    // Encodes the next frame (same: the picture is the previous one). A libav error
    // code (< 0) on failure.
    int add(const QImage& frame, bool same);
    // Encodes what the codec still holds.
    int flush();
    std::int64_t frames() const { return m_next; }

private:
    int convert(const QImage& frame);
    int encode(const AVFrame* frame);

    AVFormatContext* m_file = nullptr;
    AVStream* m_stream = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwsContext* m_scaler = nullptr;
    AVFrame* m_frame = nullptr;
    bool m_alpha = false;
    std::int64_t m_next = 0;
};
