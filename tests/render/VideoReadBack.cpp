/*
 * Decodes a video file with FFmpeg and returns its images, sound samples, codec names, size and
 * duration for tests to compare. The two short overloads only build a rule for which frames to
 * keep and pass it to the third, which does the work. That one reads packets, hands each to the
 * decoder of its stream and drains the decoder into toImage() or appendSamples(). Both decoders
 * are flushed after the last packet, before the duration is worked out and the file is closed.
 */
#include "VideoReadBack.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// Owns its codec context, so the early returns in read() release it as well. Freeing is harmless
// while codec is still null.
struct Decoder {
    AVCodecContext* codec = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&codec); }

    // Without a stream of the wanted type this returns before allocating, so codec stays null;
    // read() relies on that to skip flushing audio that does not exist.
    bool open(AVFormatContext* file, AVMediaType type)
    {
        stream = av_find_best_stream(file, type, -1, -1, nullptr, 0);
        if (stream < 0)
            return false;
        const AVCodecParameters* parameters = file->streams[stream]->codecpar;
        // VP9 with transparency decodes its alpha plane only through libvpx.
        const AVCodec* decoder = parameters->codec_id == AV_CODEC_ID_VP9 ? avcodec_find_decoder_by_name("libvpx-vp9")
                                                                          : avcodec_find_decoder(parameters->codec_id);
        codec = avcodec_alloc_context3(decoder);
        return codec && avcodec_parameters_to_context(codec, parameters) >= 0 && avcodec_open2(codec, decoder, nullptr) >= 0;
    }
};

QImage toImage(const AVFrame* frame)
{
    // Taken from the pixel format: yuva420p carries the flag, yuv420p does not.
    const bool alpha = av_pix_fmt_desc_get(AVPixelFormat(frame->format))->flags & AV_PIX_FMT_FLAG_ALPHA;
    QImage image(frame->width, frame->height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Source and target have the same size, so only the pixel format changes. BGRA in memory
    // matches QImage's 32-bit formats on a little-endian machine.
    SwsContext* scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                        frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                        nullptr, nullptr, nullptr);
    // Fixes the conversion to BT.709, from limited range (0) to full range (1), whatever the
    // file's own colour tags say. Luma 16 thus becomes black and 235 white. Brightness stays at 0,
    // and 1 << 16 is 1.0 in 16.16 fixed point for contrast and saturation.
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scaler, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
    std::uint8_t* target[] = {image.bits()};
    const int stride[] = {int(image.bytesPerLine())};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, stride);
    sws_freeContext(scaler);
    if (!alpha)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

// Grows the vector for the largest output allowed, converts straight into the new tail, then trims
// it to what arrived. For 1024 samples per channel it adds 2048 values; if the converter returns
// 1000, 2000 of them stay. An error code counts as 0 and leaves the vector at its old length.
void appendSamples(SwrContext* converter, const AVFrame* frame, std::vector<std::int16_t>& samples)
{
    const std::size_t at = samples.size();
    samples.resize(at + std::size_t(frame->nb_samples) * 2);
    std::uint8_t* target[] = {reinterpret_cast<std::uint8_t*>(samples.data() + at)};
    const int got = swr_convert(converter, target, frame->nb_samples, const_cast<const std::uint8_t**>(frame->extended_data),
                                frame->nb_samples);
    samples.resize(at + std::size_t(std::max(got, 0)) * 2);
}

} // namespace

// With keepFrames false the frames are still decoded and counted, but no images are stored.
VideoReadBack VideoReadBack::read(const QString& path, bool keepFrames)
{
    return read(path, [keepFrames](std::int64_t) { return keepFrames; });
}

// Images come back in file order, not in the order of wanted. A number listed twice yields one
// image, and one past the end yields none.
VideoReadBack VideoReadBack::readFrames(const QString& path, const std::vector<std::int64_t>& wanted)
{
    return read(path, [&wanted](std::int64_t frame) { return std::find(wanted.begin(), wanted.end(), frame) != wanted.end(); });
}

VideoReadBack VideoReadBack::read(const QString& path, const std::function<bool(std::int64_t)>& keep)
{
    VideoReadBack result;
    AVFormatContext* file = nullptr;
    if (avformat_open_input(&file, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return result;
    Decoder video;
    Decoder audio;
    // Video is required, while a file without sound is still read. The file must be closed by hand
    // on this path.
    if (avformat_find_stream_info(file, nullptr) < 0 || !video.open(file, AVMEDIA_TYPE_VIDEO)) {
        avformat_close_input(&file);
        return result;
    }
    result.videoCodec = QString::fromLatin1(avcodec_get_name(video.codec->codec_id));
    result.width = video.codec->width;
    result.height = video.codec->height;
    SwrContext* converter = nullptr;
    if (audio.open(file, AVMEDIA_TYPE_AUDIO)) {
        result.audioCodec = QString::fromLatin1(avcodec_get_name(audio.codec->codec_id));
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        swr_alloc_set_opts2(&converter, &stereo, AV_SAMPLE_FMT_S16, 48000, &audio.codec->ch_layout,
                            audio.codec->sample_fmt, audio.codec->sample_rate, 0, nullptr);
        swr_init(converter);
    }
    const AVStream* stream = file->streams[video.stream];
    std::int64_t frames = 0;
    std::int64_t lastEnd = 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet can yield no frame or several, so this receives until the decoder reports an
    // error, which includes "needs more input" and "end of stream". Both decoders share the one
    // frame object.
    const auto drain = [&](Decoder& decoder) {
        while (avcodec_receive_frame(decoder.codec, frame) >= 0) {
            if (&decoder == &video) {
                // Numbers start at 0 and advance for dropped frames too, so keep() sees positions
                // in the whole video.
                const bool kept = keep(frames++);
                result.alpha = av_pix_fmt_desc_get(AVPixelFormat(frame->format))->flags & AV_PIX_FMT_FLAG_ALPHA;
                lastEnd = std::max(lastEnd, frame->best_effort_timestamp + frame->pkt_duration);
                if (kept)
                    result.frames.push_back(toImage(frame));
            } else {
                appendSamples(converter, frame, result.samples);
            }
        }
    };
    while (av_read_frame(file, packet) >= 0) {
        Decoder* decoder = packet->stream_index == video.stream ? &video
                           : packet->stream_index == audio.stream ? &audio : nullptr;
        if (decoder && avcodec_send_packet(decoder->codec, packet) >= 0)
            drain(*decoder);
        // The packet object is reused, so its data has to be released on every pass, including for
        // streams that are ignored.
        av_packet_unref(packet);
    }
    // A null packet starts the flush. Decoders may hold frames back, and without this the last
    // ones would be missing from the count and the duration.
    avcodec_send_packet(video.codec, nullptr);
    drain(video);
    if (audio.codec) {
        avcodec_send_packet(audio.codec, nullptr);
        drain(audio);
    }
    // Ticks become seconds through the stream's time base: with a base of 1/1000, a start of 0 and
    // a last frame at 960 lasting 40, the result is 1.0. It has to be computed before the file is
    // closed, because the stream belongs to it.
    result.seconds = double(lastEnd - (stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time)) * av_q2d(stream->time_base);
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&converter);
    avformat_close_input(&file);
    result.frameCount = frames;
    result.ok = frames > 0;
    return result;
}
