#pragma once
// A libav error code in words.
#include <QString>

extern "C" {
#include <libavutil/error.h>
}

inline QString libavErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}
