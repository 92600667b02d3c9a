#pragma once
// A video file read back through libav, as a player reads it: its tracks, the decoded
// pictures (as 32-bit ARGB, straight alpha) and the decoded sound (16-bit stereo, 48 kHz).
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct VideoReadBack {
    bool ok = false;
    QString videoCodec;
    QString audioCodec;
    int width = 0;
    int height = 0;
    bool alpha = false;          // the decoded pictures carry transparency
    double seconds = 0;          // the picture track's duration
    std::int64_t frameCount = 0;
    std::vector<QImage> frames;   // when asked to keep them
    std::vector<std::int16_t> samples;  // interleaved stereo

    static VideoReadBack read(const QString& path, bool keepFrames = true);
    // The same, keeping only the pictures of the frames wanted (0-based, in order).
    static VideoReadBack readFrames(const QString& path, const std::vector<std::int64_t>& wanted);

private:
    static VideoReadBack read(const QString& path, const std::function<bool(std::int64_t)>& keep);
};
