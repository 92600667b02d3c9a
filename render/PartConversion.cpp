#include "render/PartConversion.h"

#include "render/ColourScaler.h"

#include <QImage>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// A pixel's colour reaches less far than this through the halved colour planes and
// the scaler's filters, and a crop's edges come out different no deeper than this.
constexpr int Reach = 8;
// Crops start on these columns, so that each plane's part starts on a 32-byte boundary
// as the scaler's vector code prefers, and on whole rows of the halved colour planes.
constexpr int ColumnAlign = 64;
constexpr int RowAlign = 2;

QRect alignedOut(const QRect& area, int columns, int rows, QSize bounds)
{
    const auto down = [](int n, int align) { return n / align * align; };
    const auto up = [](int n, int align) { return (n + align - 1) / align * align; };
    const QRect aligned(QPoint(down(area.left(), columns), down(area.top(), rows)),
                        QPoint(up(area.right() + 1, columns) - 1, up(area.bottom() + 1, rows) - 1));
    return aligned.intersected(QRect(QPoint(0, 0), bounds));
}

// Where a change to changed can reach in the conversion, on whole colour samples.
QRect reachOf(const QRect& changed, QSize frame)
{
    return alignedOut(changed.adjusted(-Reach, -Reach, Reach, Reach), 2, 2, frame);
}

// area's pixels (even edges) from one frame into another of the same format and size.
void copyArea(const AVFrame* from, AVFrame* to, const QRect& area)
{
    const auto format = AVPixelFormat(to->format);
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(format);
    for (int plane = 0; plane < 4 && to->data[plane]; ++plane) {
        const int rowShift = plane == 1 || plane == 2 ? layout->log2_chroma_h : 0;
        const int offset = av_image_get_linesize(format, area.left(), plane);
        const int bytes = av_image_get_linesize(format, area.width(), plane);
        for (int row = area.top() >> rowShift; row < (area.bottom() + 1) >> rowShift; ++row)
            std::memcpy(to->data[plane] + std::ptrdiff_t(row) * to->linesize[plane] + offset,
                        from->data[plane] + std::ptrdiff_t(row) * from->linesize[plane] + offset, std::size_t(bytes));
    }
}

} // namespace

PartConversion::PartConversion(QSize frame, AVPixelFormat pixels)
    : m_size(frame), m_pixels(pixels)
{
}

PartConversion::~PartConversion()
{
    av_frame_free(&m_scratch);
    sws_freeContext(m_scaler);
}

bool PartConversion::worthIt(const QRect& changed) const
{
    const QRect crop = cropFor(changed);
    return 2 * qint64(crop.width()) * crop.height() < qint64(m_size.width()) * m_size.height();
}

QRect PartConversion::cropFor(const QRect& changed) const
{
    const QRect reach = reachOf(changed, m_size);
    return alignedOut(reach.adjusted(-Reach, -Reach, Reach, Reach), ColumnAlign, RowAlign, m_size);
}

int PartConversion::convert(const QImage& picture, const QRect& changed, AVFrame* into)
{
    const QRect crop = cropFor(changed);
    if (const int failed = makeScratch(); failed < 0)
        return failed;
    SwsContext* scaler = scalerFor(crop.size());
    if (!scaler)
        return AVERROR(ENOMEM);
    const std::uint8_t* source[4] = {picture.constScanLine(crop.top()) + 4 * crop.left()};
    const int sourceStride[4] = {int(picture.bytesPerLine())};
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(m_pixels);
    std::uint8_t* target[4] = {};
    for (int plane = 0; plane < 4 && m_scratch->data[plane]; ++plane) {
        const int rowShift = plane == 1 || plane == 2 ? layout->log2_chroma_h : 0;
        target[plane] = m_scratch->data[plane] + std::ptrdiff_t(crop.top() >> rowShift) * m_scratch->linesize[plane]
                        + av_image_get_linesize(m_pixels, crop.left(), plane);
    }
    const int scaled = sws_scale(scaler, source, sourceStride, 0, crop.height(), target, m_scratch->linesize);
    if (scaled < 0)
        return scaled;
    copyArea(m_scratch, into, reachOf(changed, m_size));
    return 0;
}

int PartConversion::makeScratch()
{
    if (m_scratch)
        return 0;
    m_scratch = av_frame_alloc();
    if (!m_scratch)
        return AVERROR(ENOMEM);
    m_scratch->format = m_pixels;
    m_scratch->width = m_size.width();
    m_scratch->height = m_size.height();
    const int made = av_frame_get_buffer(m_scratch, 0);
    if (made < 0)
        av_frame_free(&m_scratch);
    return made;
}

SwsContext* PartConversion::scalerFor(QSize crop)
{
    if (crop != m_scalerSize) {
        sws_freeContext(m_scaler);
        // A crop is small: one thread converts it sooner than several start.
        m_scaler = makeColourScaler(crop, m_pixels, 1);
        m_scalerSize = m_scaler ? crop : QSize();
    }
    return m_scaler;
}
