/*
 * Sets up a libswscale context for same-size conversion from BGRA; the caller owns it and releases
 * it with sws_freeContext.
 */
#include "render/ColourScaler.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

SwsContext* makeColourScaler(QSize size, AVPixelFormat pixels, int threads)
{
    SwsContext* scaler = sws_alloc_context();
    if (!scaler)
        return nullptr;
    // The options must all be in place before sws_init_context, which builds the conversion from
    // them.
    av_opt_set_int(scaler, "srcw", size.width(), 0);
    av_opt_set_int(scaler, "srch", size.height(), 0);
    av_opt_set_int(scaler, "src_format", AV_PIX_FMT_BGRA, 0);
    av_opt_set_int(scaler, "dstw", size.width(), 0);
    av_opt_set_int(scaler, "dsth", size.height(), 0);
    av_opt_set_int(scaler, "dst_format", pixels, 0);
    av_opt_set_int(scaler, "sws_flags", SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, 0);
    av_opt_set_int(scaler, "threads", threads, 0);
    // The source is full range (1) and the result limited range (0); brightness 0 and 1 << 16 for
    // contrast and saturation, 1.0 in 16.16 fixed point, change nothing.
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    if (sws_init_context(scaler, nullptr, nullptr) < 0
        || sws_setColorspaceDetails(scaler, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16) < 0) {
        sws_freeContext(scaler);
        return nullptr;
    }
    return scaler;
}
