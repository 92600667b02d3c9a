#pragma once
// The conversion of a picture that changed in part: only a crop around the change is
// converted, and of it only the middle, where the change reaches, goes into a frame
// that holds the conversion of the picture before. The crop's edges, which a whole
// conversion would have taken from their neighbours, are left out, so the frame comes
// out as the whole picture's conversion, byte for byte.
#include <QRect>
#include <QSize>

extern "C" {
#include <libavutil/pixfmt.h>
}

class QImage;
struct AVFrame;
struct SwsContext;

class PartConversion {
public:
    PartConversion(QSize frame, AVPixelFormat pixels);
    ~PartConversion();
    PartConversion(const PartConversion&) = delete;
    PartConversion& operator=(const PartConversion&) = delete;

    // Whether converting around changed (frame pixels) costs less than the whole.
    bool worthIt(const QRect& changed) const;
    // Brings into (the conversion of the picture before) up to date with picture
    // (32-bit BGRA of the frame's size), which differs from that picture only in
    // changed. A libav error code (< 0) on failure.
    int convert(const QImage& picture, const QRect& changed, AVFrame* into);

private:
    QRect cropFor(const QRect& changed) const;
    int makeScratch();
    SwsContext* scalerFor(QSize crop);

    QSize m_size;
    AVPixelFormat m_pixels;
    AVFrame* m_scratch = nullptr;   // the crop's conversion, at its place in the frame
    SwsContext* m_scaler = nullptr; // for crops of m_scalerSize
    QSize m_scalerSize;
};
