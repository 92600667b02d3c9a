/*
 * Converts pictures to the codec's pixel format and encodes them as one track of a libav file.
 * open() sets up the codec, the scaler and a ring of frames; prepare() converts each changed
 * picture into the next frame of the ring, and encode() numbers it and sends it to the codec.
 * prepare() alone moves m_latest and encode() alone moves m_next, so the two can run on different
 * threads. flush() comes after the last encode().
 */
#include "render/VideoStream.h"

#include "render/ColourScaler.h"
#include "render/EncodeFrame.h"
#include "render/LibavError.h"

#include <QThread>
#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

struct CodecChoice {
    const char* encoder;
    AVPixelFormat pixels;
    std::vector<std::pair<const char*, const char*>> options;
    int threads = 0;    // 0: the codec's own choice for this machine
};

// Quality settings keep the board's edges and colours clean at the speed a ride needs.
CodecChoice choiceFor(VideoContainer container)
{
    switch (container) {
    case VideoContainer::Mov:
        return {"prores_ks", AV_PIX_FMT_YUVA444P10LE, {{"profile", "4444"}, {"vendor", "apl0"}}};
    case VideoContainer::Webm:
        // With b at 0, crf sets a constant quality with no bitrate cap. libvpx cannot encode
        // transparency with alternate reference frames, so auto-alt-ref must stay 0.
        return {"libvpx-vp9", AV_PIX_FMT_YUVA420P,
                {{"crf", "12"}, {"b", "0"}, {"deadline", "realtime"}, {"cpu-used", "8"}, {"row-mt", "1"},
                 {"auto-alt-ref", "0"}}};
    case VideoContainer::Mp4:
    case VideoContainer::Mkv:
        break;
    }
    // One frame thread per core: x264's own choice, one and a half per core, holds more
    // frames at once and spends the difference switching between its threads.
    return {"libx264", AV_PIX_FMT_YUV420P, {{"preset", "ultrafast"}, {"crf", "18"}}, QThread::idealThreadCount()};
}

// The picture owns its pixels.
void leavePixels(void*, std::uint8_t*)
{
}

// The picture's pixels as a libav frame, without a copy; picture outlives the frame.
AVFrame* frameOf(const QImage& picture)
{
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        return nullptr;
    // BGRA is the byte order in memory of QImage's 32-bit pixels on a little-endian machine.
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = picture.width();
    frame->height = picture.height();
    frame->linesize[0] = int(picture.bytesPerLine());
    // The const_cast is covered by the read-only flag, and leavePixels makes freeing the frame
    // leave the QImage's memory alone.
    frame->buf[0] = av_buffer_create(const_cast<std::uint8_t*>(picture.constBits()), std::size_t(picture.sizeInBytes()),
                                     &leavePixels, nullptr, AV_BUFFER_FLAG_READONLY);
    if (!frame->buf[0]) {
        av_frame_free(&frame);
        return nullptr;
    }
    frame->data[0] = frame->buf[0]->data;
    return frame;
}

} // namespace

VideoStream::~VideoStream()
{
    for (AVFrame*& frame : m_frames)
        av_frame_free(&frame);
    sws_freeContext(m_scaler);
    avcodec_free_context(&m_codec);
}

bool VideoStream::open(AVFormatContext* file, std::mutex& muxing, VideoContainer container, const VideoFormat& format,
                       QString* why)
{
    const CodecChoice choice = choiceFor(container);
    const AVCodec* codec = avcodec_find_encoder_by_name(choice.encoder);
    m_file = file;
    m_muxing = &muxing;
    // Each step gives nullptr when the one before it did, so the single test of m_codec covers a
    // missing encoder, a failed stream and a failed context.
    m_stream = codec ? avformat_new_stream(file, nullptr) : nullptr;
    m_codec = m_stream ? avcodec_alloc_context3(codec) : nullptr;
    if (!m_codec) {
        *why = QStringLiteral("動画の符号化器 %1 が使えません。").arg(QLatin1String(choice.encoder));
        return false;
    }
    m_alpha = format.alpha;
    m_codec->width = format.size.width();
    m_codec->height = format.size.height();
    // One tick is one frame, so encode() can count pts up by one: at 30 fps, pts 45 plays at 1.5
    // seconds. Key frames come at most two seconds apart, 60 frames at that rate.
    m_codec->time_base = {1, format.fps};
    m_codec->framerate = {format.fps, 1};
    m_codec->gop_size = format.fps * 2;
    m_codec->thread_count = choice.threads;
    m_codec->pix_fmt = choice.pixels;
    m_codec->color_range = AVCOL_RANGE_MPEG;
    m_codec->colorspace = AVCOL_SPC_BT709;
    m_codec->color_primaries = AVCOL_PRI_BT709;
    m_codec->color_trc = AVCOL_TRC_BT709;
    // Such containers keep the codec's headers once for the whole file; the flag works only if set
    // before avcodec_open2.
    if (file->oformat->flags & AVFMT_GLOBALHEADER)
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : choice.options)
        av_dict_set(&options, key, value, 0);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed whether or
    // not opening succeeded.
    const int opened = avcodec_open2(m_codec, codec, &options);
    av_dict_free(&options);
    if (opened < 0 || avcodec_parameters_from_context(m_stream->codecpar, m_codec) < 0) {
        *why = QStringLiteral("動画の符号化器 %1 を開けません（%2）。")
                   .arg(QLatin1String(choice.encoder), libavErrorText(opened));
        return false;
    }
    m_stream->time_base = m_codec->time_base;
    m_stream->avg_frame_rate = m_codec->framerate;

    m_scaler = makeColourScaler(QSize(m_codec->width, m_codec->height), m_codec->pix_fmt, 0);
    m_part = std::make_unique<PartConversion>(QSize(m_codec->width, m_codec->height), m_codec->pix_fmt);
    if (!m_scaler) {
        *why = QStringLiteral("動画の画素変換を用意できません。");
        return false;
    }
    for (AVFrame*& frame : m_frames) {
        frame = av_frame_alloc();
        if (!frame) {
            *why = QStringLiteral("動画の画素変換を用意できません。");
            return false;
        }
        frame->format = m_codec->pix_fmt;
        frame->width = m_codec->width;
        frame->height = m_codec->height;
        if (av_frame_get_buffer(frame, 0) < 0) {
            *why = QStringLiteral("動画のフレームを用意できません。");
            return false;
        }
    }
    return true;
}

int VideoStream::add(const QImage& frame, const QRect& changed)
{
    int failure = 0;
    AVFrame* prepared = prepare(frame, changed, &failure);
    return prepared ? encode(prepared) : failure;
}

AVFrame* VideoStream::prepare(const QImage& frame, const QRect& changed, int* failure)
{
    if (!m_scaler) {
        *failure = AVERROR(EINVAL);
        return nullptr;
    }
    // The first picture is converted whole whatever changed says, as there is no earlier
    // conversion to build on.
    const QRect area = m_converted ? changed.intersected(frame.rect()) : frame.rect();
    if (area.isEmpty())
        return m_frames[m_latest];
    // The ring has nine frames, so index 8 is followed by 0. The extra one beyond FramesInFlight
    // leaves a free frame to convert into beside those still waiting.
    const std::size_t next = (m_latest + 1) % m_frames.size();
    if (const int failed = convert(frame, area, m_frames[next]); failed < 0) {
        *failure = failed;
        return nullptr;
    }
    // m_latest moves only after a successful conversion: convert() reads the previous picture
    // through it, and a failed frame must not become the base of the next.
    m_latest = next;
    m_converted = true;
    return m_frames[next];
}

int VideoStream::encode(AVFrame* prepared)
{
    // The number is given here and not in prepare(), because an unchanged picture hands out the
    // same frame again and each showing needs its own pts.
    prepared->pts = m_next++;
    return encodeFrame(m_codec, m_stream, m_file, *m_muxing, prepared);
}

int VideoStream::convert(const QImage& frame, const QRect& changed, AVFrame* into)
{
    // The codec may still hold the frame (an encoder on threads of its own): a fresh
    // buffer then.
    if (const int failed = av_frame_make_writable(into); failed < 0)
        return failed;
    // Transparency goes to the file as straight (not premultiplied) alpha; an opaque
    // picture reads the same either way.
    const QImage::Format format = frame.format();
    const bool direct = format == QImage::Format_ARGB32
                        || (!m_alpha && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied));
    const QImage pixels = direct ? frame : frame.convertToFormat(m_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (m_part->worthIt(changed)) {
        // into still holds an older picture from its last turn in the ring, so the whole previous
        // conversion is copied in before the changed part is converted over it.
        const int copied = av_frame_copy(into, m_frames[m_latest]);
        return copied < 0 ? copied : m_part->convert(pixels, changed, into);
    }
    AVFrame* source = frameOf(pixels);
    if (!source)
        return AVERROR(ENOMEM);
    const int scaled = sws_scale_frame(m_scaler, into, source);
    av_frame_free(&source);
    // sws_scale_frame may give a positive value on success; this turns it into 0 and keeps error
    // codes as they are.
    return std::min(scaled, 0);
}

int VideoStream::flush()
{
    // A null frame tells libav that no more pictures come, so the codec gives out the packets it
    // has held back.
    return encodeFrame(m_codec, m_stream, m_file, *m_muxing, nullptr);
}
