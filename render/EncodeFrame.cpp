/*
 * Feeds one frame to the encoder and drains it, since a frame may yield no packet or several.
 */
#include "render/EncodeFrame.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

int encodeFrame(AVCodecContext* codec, AVStream* stream, AVFormatContext* file, std::mutex& muxing,
                const AVFrame* frame)
{
    int result = avcodec_send_frame(codec, frame);
    AVPacket* packet = av_packet_alloc();
    while (result >= 0) {
        result = avcodec_receive_packet(codec, packet);
        if (result < 0)
            break;
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // Locked anew for each packet, so the other stream's thread can write in between.
        const std::lock_guard<std::mutex> writing(muxing);
        result = av_interleaved_write_frame(file, packet);
    }
    av_packet_free(&packet);
    // Both codes end the loop normally: the encoder wants another frame, or has given out
    // everything after the end.
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF ? 0 : result;
}
