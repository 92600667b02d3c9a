#pragma once
// Hands one frame (nullptr: the end) to an encoder and writes every packet it gives
// back into the file, holding muxing while it writes: the sound and the picture are
// encoded on threads of their own into the same file. 0, or a libav error code (< 0) on
// failure.
#include <mutex>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;

int encodeFrame(AVCodecContext* codec, AVStream* stream, AVFormatContext* file, std::mutex& muxing,
                const AVFrame* frame);
