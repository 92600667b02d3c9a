/*
 * Encodes 16-bit stereo samples into the sound stream of a video file. After open has succeeded,
 * add converts samples and queues them in m_waiting, and encodeFrom takes frames out of the queue,
 * stamps them from m_next and sends them on through encode. flush comes last: it empties the queue
 * and ends the encoder, which then takes no more frames. The file and the mutex belong to the
 * caller and must stay alive until then.
 */
#include "render/AudioStream.h"

#include "render/EncodeFrame.h"
#include "render/LibavError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <cstring>
#include <vector>

namespace {

// WebM admits only Vorbis and Opus sound, so it can't share the AAC of MP4 and MKV.
const char* encoderFor(VideoContainer container)
{
    switch (container) {
    case VideoContainer::Mov: return "pcm_s16le";
    case VideoContainer::Webm: return "libopus";
    case VideoContainer::Mp4:
    case VideoContainer::Mkv: break;
    }
    return "aac";
}

// Samples per encoded frame for codecs that take any number.
constexpr int AnyFrameSize = 1024;

} // namespace

AudioStream::~AudioStream()
{
    // Each of these accepts null, so an open that failed halfway is cleaned up here too. m_stream
    // is not freed, as it belongs to the file's context.
    av_audio_fifo_free(m_waiting);
    swr_free(&m_converter);
    avcodec_free_context(&m_codec);
}

bool AudioStream::open(AVFormatContext* file, std::mutex& muxing, VideoContainer container, QString* why)
{
    const char* name = encoderFor(container);
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    m_file = file;
    m_muxing = &muxing;
    // Each step runs only if the one before gave something, so the single check of m_codec covers
    // all three, and no stream is added for a missing encoder.
    m_stream = codec ? avformat_new_stream(file, nullptr) : nullptr;
    m_codec = m_stream ? avcodec_alloc_context3(codec) : nullptr;
    if (!m_codec) {
        *why = QStringLiteral("音声の符号化器 %1 が使えません。").arg(QLatin1String(name));
        return false;
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // The encoder's first listed format is taken; m_converter bridges the gap from the 16-bit
    // input.
    m_codec->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    m_codec->sample_rate = VideoFormat::SampleRate;
    av_channel_layout_copy(&m_codec->ch_layout, &stereo);
    m_codec->bit_rate = container == VideoContainer::Webm ? 128000 : 192000;
    m_codec->time_base = {1, VideoFormat::SampleRate};
    // Such containers keep the codec's setup data in the file header, so the flag has to be set
    // before the encoder is opened.
    if (file->oformat->flags & AVFMT_GLOBALHEADER)
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // FFmpeg's own AAC encoder: its fast coder sounds at least as good as the default
    // two-loop search at this bit rate and takes less than half the time, which kept
    // the ride waiting for its sound.
    AVDictionary* options = nullptr;
    if (std::strcmp(name, "aac") == 0)
        av_dict_set(&options, "aac_coder", "fast", 0);
    const int opened = avcodec_open2(m_codec, codec, &options);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (opened < 0 || avcodec_parameters_from_context(m_stream->codecpar, m_codec) < 0) {
        *why = QStringLiteral("音声の符号化器 %1 を開けません（%2）。").arg(QLatin1String(name), libavErrorText(opened));
        return false;
    }
    m_stream->time_base = m_codec->time_base;
    // Known only once the encoder is open; PCM reports 0 because it takes any number of samples.
    m_frameSize = m_codec->frame_size > 0 ? m_codec->frame_size : AnyFrameSize;
    swr_alloc_set_opts2(&m_converter, &stereo, m_codec->sample_fmt, VideoFormat::SampleRate, &stereo,
                        AV_SAMPLE_FMT_S16, VideoFormat::SampleRate, 0, nullptr);
    // Two frames are only the starting capacity: the queue grows when a write needs more room.
    m_waiting = av_audio_fifo_alloc(m_codec->sample_fmt, VideoFormat::Channels, m_frameSize * 2);
    if (!m_converter || swr_init(m_converter) < 0 || !m_waiting) {
        *why = QStringLiteral("音声の変換を用意できません。");
        return false;
    }
    return true;
}

int AudioStream::add(const std::int16_t* interleaved, int frames)
{
    if (frames <= 0)
        return 0;
    // Input and output have the same rate, so room for frames samples per channel is enough.
    std::uint8_t** converted = nullptr;
    int result = av_samples_alloc_array_and_samples(&converted, nullptr, VideoFormat::Channels, frames,
                                                    m_codec->sample_fmt, 0);
    if (result < 0)
        return result;
    const auto* source = reinterpret_cast<const std::uint8_t*>(interleaved);
    result = swr_convert(m_converter, converted, frames, &source, frames);
    if (result > 0)
        result = av_audio_fifo_write(m_waiting, reinterpret_cast<void**>(converted), result);
    // The samples of all channels are one block that starts at converted[0]; the array of pointers
    // is a second allocation.
    av_freep(&converted[0]);
    av_freep(&converted);
    // With frames of 1024, adding 1600 encodes one and leaves 576; another 1600 makes 2176, which
    // gives two more and leaves 128.
    while (result >= 0 && av_audio_fifo_size(m_waiting) >= m_frameSize)
        result = encodeFrom(m_frameSize);
    return result < 0 ? result : 0;
}

int AudioStream::flush()
{
    // Less than a full frame, since add encodes every whole one.
    const int left = av_audio_fifo_size(m_waiting);
    if (left > 0) {
        // A codec that takes only whole frames gets the last one filled with silence.
        const bool shortAllowed = m_codec->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME
                                  || m_codec->frame_size == 0;
        if (!shortAllowed) {
            // With 576 of 1024 waiting, 448 silent pairs complete the frame, and add then encodes
            // it in its own loop.
            const std::vector<std::int16_t> silence(std::size_t(m_frameSize - left) * VideoFormat::Channels, 0);
            if (const int failed = add(silence.data(), m_frameSize - left); failed < 0)
                return failed;
        } else if (const int failed = encodeFrom(left); failed < 0) {
            return failed;
        }
    }
    // A null frame makes the encoder give out the packets it still holds back.
    return encode(nullptr);
}

int AudioStream::encodeFrom(int count)
{
    // Sample count, format and channel layout must be set before av_frame_get_buffer, which sizes
    // the buffers from them.
    AVFrame* frame = av_frame_alloc();
    frame->nb_samples = count;
    frame->format = m_codec->sample_fmt;
    frame->sample_rate = m_codec->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &m_codec->ch_layout);
    int result = av_frame_get_buffer(frame, 0);
    if (result >= 0)
        result = av_audio_fifo_read(m_waiting, reinterpret_cast<void**>(frame->data), count);
    if (result >= 0) {
        // Time stamps count samples, matching the time base of one over the sample rate: 0, 1024,
        // 2048 and so on.
        frame->pts = m_next;
        m_next += count;
        result = encode(frame);
    }
    av_frame_free(&frame);
    return result;
}

int AudioStream::encode(const AVFrame* frame)
{
    return encodeFrame(m_codec, m_stream, m_file, *m_muxing, frame);
}
