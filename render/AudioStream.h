#pragma once
// The sound track of a video file: the mixer's 16-bit stereo samples at 48 kHz,
// converted to the codec's sample format and encoded in the codec's frame size.
#include "render/VideoFormat.h"

#include <QString>
#include <cstdint>
#include <mutex>

struct AVAudioFifo;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;
struct SwrContext;

class AudioStream {
public:
    AudioStream() = default;
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;
    ~AudioStream();

    // muxing: held while packets go into the file, shared with the picture's stream.
    bool open(AVFormatContext* file, std::mutex& muxing, VideoContainer container, QString* why);
    // frames: stereo sample pairs at interleaved. A libav error code (< 0) on failure.
    int add(const std::int16_t* interleaved, int frames);
    // Encodes what is left, the last frame short if need be.
    int flush();

private:
    int encodeFrom(int count);
    int encode(const AVFrame* frame);

    AVFormatContext* m_file = nullptr;
    std::mutex* m_muxing = nullptr;
    AVStream* m_stream = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwrContext* m_converter = nullptr;
    AVAudioFifo* m_waiting = nullptr;
    int m_frameSize = 0;
    std::int64_t m_next = 0;   // samples encoded so far
};
