#pragma once
// Hands one frame (nullptr: the end) to an encoder and writes every packet it gives
// back into the file. 0, or a libav error code (< 0) on failure.
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;

int encodeFrame(AVCodecContext* codec, AVStream* stream, AVFormatContext* file, const AVFrame* frame);
