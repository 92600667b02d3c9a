#pragma once
// The picture track of a video file: board frames (QImage, 32-bit ARGB) converted to the
// codec's pixel format and encoded. A frame that has not changed since the last one is
// encoded again from its conversion.
#include "render/VideoFormat.h"

#include <QImage>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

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
    // muxing: held while packets go into the file, shared with its sound track.
    bool open(AVFormatContext* file, std::mutex& muxing, VideoContainer container, const VideoFormat& format,
              QString* why);
    // Encodes the next frame (same: the picture is the previous one). A libav error
    // code (< 0) on failure.
    int add(const QImage& frame, bool same);
    // Frames that prepare() may have handed out and encode() not yet finished.
    static constexpr std::size_t FramesInFlight = 8;
    // add() in two halves, so that pictures are converted on one thread while those
    // before them are encoded on another. prepare converts into the frame used longest
    // ago (same keeps the last conversion), which no frame still waiting for encode()
    // uses while fewer than FramesInFlight wait, and gives the frame to hand to encode(),
    // or nullptr with *failure set to a libav error code.
    AVFrame* prepare(const QImage& frame, bool same, int* failure);
    int encode(AVFrame* prepared);
    // Encodes what the codec still holds.
    int flush();
    std::int64_t frames() const { return m_next; }

private:
    int convert(const QImage& frame, AVFrame* into);

    AVFormatContext* m_file = nullptr;
    std::mutex* m_muxing = nullptr;
    AVStream* m_stream = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwsContext* m_scaler = nullptr;
    std::array<AVFrame*, FramesInFlight + 1> m_frames{};
    std::size_t m_latest = 0;     // the frame converted last
    bool m_converted = false;     // a picture has been converted
    bool m_alpha = false;
    std::int64_t m_next = 0;
};
