#pragma once
// The conversion of board pictures (32-bit BGRA) to a codec's pixel format at the same
// size, in BT.709 with colour taken at full width from the board's pixels before it is
// halved, so that the LEDs' coloured edges stay clean.
#include <QSize>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct SwsContext;

// threads: 0 for slices on every core. nullptr when libswscale cannot do it.
SwsContext* makeColourScaler(QSize size, AVPixelFormat pixels, int threads);
