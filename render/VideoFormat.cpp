/*
 * Chooses the container from the file name's extension and refuses one that does not go with the
 * alpha setting, passing the reason through why.
 */
#include "render/VideoFormat.h"

#include <QFileInfo>

std::optional<VideoContainer> VideoFormat::containerFor(const QString& path, bool alpha, QString* why)
{
    // suffix() takes what follows the last dot, so ride.v2.MP4 gives mp4; a name without a dot
    // gives an empty suffix and falls to the last refusal.
    const QString extension = QFileInfo(path).suffix().toLower();
    const auto refuse = [why](const QString& reason) -> std::optional<VideoContainer> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (extension == QLatin1String("mp4") || extension == QLatin1String("mkv")) {
        if (alpha)
            return refuse(QStringLiteral("透過（--alpha）の動画は .mov か .webm で書き出します：%1").arg(path));
        return extension == QLatin1String("mp4") ? VideoContainer::Mp4 : VideoContainer::Mkv;
    }
    if (extension == QLatin1String("mov") || extension == QLatin1String("webm")) {
        if (!alpha)
            return refuse(QStringLiteral(".mov と .webm は透過（--alpha）の動画に使います。透過しない動画は "
                                         ".mp4 か .mkv で書き出します：%1").arg(path));
        return extension == QLatin1String("mov") ? VideoContainer::Mov : VideoContainer::Webm;
    }
    return refuse(QStringLiteral("動画ファイルの拡張子は .mp4, .mkv（透過は .mov, .webm）にしてください：%1").arg(path));
}
