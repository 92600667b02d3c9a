#pragma once
// The picture track of a video file: board frames (QImage, 32-bit ARGB) converted to the
// codec's pixel format and encoded. A frame that has not changed since the last one is
// encoded again from its conversion; one that changed in a small part is converted
// there only, into a copy of the last conversion.
#include "render/PartConversion.h"
#include "render/VideoFormat.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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
    // Encodes the next frame (changed: the pixels where it differs from the previous
    // one; empty when it is the same picture). A libav error code (< 0) on failure.
    int add(const QImage& frame, const QRect& changed);
    // Frames that prepare() may have handed out and encode() not yet finished.
    static constexpr std::size_t FramesInFlight = 8;
    // add() in two halves, so that pictures are converted on one thread while those
    // before them are encoded on another. prepare converts into the frame used longest
    // ago (an unchanged picture keeps the last conversion), which no frame still waiting
    // for encode() uses while fewer than FramesInFlight wait, and gives the frame to
    // hand to encode(), or nullptr with *failure set to a libav error code.
    AVFrame* prepare(const QImage& frame, const QRect& changed, int* failure);
    int encode(AVFrame* prepared);
    // Encodes what the codec still holds.
    int flush();
    std::int64_t frames() const { return m_next; }

private:
    int convert(const QImage& frame, const QRect& changed, AVFrame* into);

    AVFormatContext* m_file = nullptr;
    std::mutex* m_muxing = nullptr;
    AVStream* m_stream = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwsContext* m_scaler = nullptr;
    std::unique_ptr<PartConversion> m_part;
    std::array<AVFrame*, FramesInFlight + 1> m_frames{};
    std::size_t m_latest = 0;     // the frame converted last
    bool m_converted = false;     // a picture has been converted
    bool m_alpha = false;
    std::int64_t m_next = 0;
};
