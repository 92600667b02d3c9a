#pragma once
// What a video file holds and how its name chooses the container and the codecs:
// .mp4 and .mkv carry H.264 and AAC; with a transparent background, .mov carries
// ProRes 4444 with 16-bit PCM and .webm VP9 with Opus.
#include <QSize>
#include <QString>
#include <optional>

enum class VideoContainer { Mp4, Mkv, Mov, Webm };

struct VideoFormat {
    QSize size;            // even width and height
    int fps = 30;          // 30 or 60
    bool alpha = false;    // transparent where the frame is
    static constexpr int SampleRate = 48000;   // the mixer's rate
    static constexpr int Channels = 2;

    // The container named by the path's extension, with or without alpha; why (when
    // given) tells the reason in words when there is none.
    static std::optional<VideoContainer> containerFor(const QString& path, bool alpha, QString* why = nullptr);
};
