/*
 * Builds a video file under a temporary name and renames it over the target once it is complete.
 * open() checks the target, creates the temporary file, adds the picture and sound tracks and
 * writes the header; frames and samples then go to those tracks, and finish() drains both before
 * the rename. A failure seen by check() closes and deletes the temporary file and clears m_open,
 * which makes later addFrame(), addSamples(), accept() and finish() calls return false at once.
 */
#include "render/VideoEncoder.h"

#include "base/RegularFile.h"
#include "render/LibavError.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

const char* muxerFor(VideoContainer container)
{
    switch (container) {
    case VideoContainer::Mp4: return "mp4";
    case VideoContainer::Mkv: return "matroska";
    case VideoContainer::Mov: return "mov";
    case VideoContainer::Webm: return "webm";
    }
    return "mp4";
}

// The mode a new file gets from the process's file-creation mask.
mode_t newFileMode()
{
    // The mask can be read only by setting it, so zero goes in and the old value straight back; a
    // mask of 022 gives mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

VideoEncoder::VideoEncoder() = default;

VideoEncoder::~VideoEncoder()
{
    if (m_open)
        abandon();
}

bool VideoEncoder::open(const QString& path, const VideoFormat& format)
{
    // libav's own notes would run through the progress line; its errors come back here.
    av_log_set_level(AV_LOG_ERROR);
    m_path = path;
    m_error.clear();
    const std::optional<VideoContainer> container = VideoFormat::containerFor(path, format.alpha, &m_error);
    if (!container || refuseTarget(path) || !createPartFile())
        return false;
    // The muxer is named outright because the temporary name ends in .part, which tells libav
    // nothing about the format.
    avformat_alloc_output_context2(&m_file, nullptr, muxerFor(*container), QFile::encodeName(m_partPath).constData());
    if (!m_file) {
        m_error = QStringLiteral("動画の形式を用意できません：%1").arg(path);
        abandon();
        return false;
    }
    m_open = true;
    if (!m_video.open(m_file, m_muxing, *container, format, &m_error)
        || !m_audio.open(m_file, m_muxing, *container, &m_error)) {
        abandon();
        return false;
    }
    // The header needs the opened output and both tracks; && also keeps it from running after a
    // failed check() has freed m_file.
    return check(avio_open(&m_file->pb, QFile::encodeName(m_partPath).constData(), AVIO_FLAG_WRITE))
           && check(avformat_write_header(m_file, nullptr));
}

bool VideoEncoder::refuseTarget(const QString& path)
{
    switch (RegularFile::checkTarget(path)) {
    case RegularFile::Target::NotRegular:
        m_error = QStringLiteral("書き出し先は通常のファイルではありません：%1").arg(path);
        return true;
    case RegularFile::Target::ReadOnly:
        m_error = QStringLiteral("書き出し先のファイルは読み取り専用です：%1").arg(path);
        return true;
    case RegularFile::Target::Absent:
    case RegularFile::Target::Writable:
        break;
    }
    const QFileInfo target(path);
    if (!target.absoluteDir().exists()) {
        m_error = QStringLiteral("書き出し先のフォルダーがありません：%1").arg(target.absolutePath());
        return true;
    }
    return false;
}

bool VideoEncoder::createPartFile()
{
    const QFileInfo target(m_path);
    // For ride.mp4 the template is .ride.mp4.XXXXXX.part, in the target's own folder so that
    // finish() can rename without crossing file systems. Auto-removal is off because part is
    // destroyed on return while its file must stay.
    QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    part.setAutoRemove(false);
    if (!part.open()) {
        m_error = QStringLiteral("書き出し先のフォルダーに書き込めません：%1（%2）")
                      .arg(target.absolutePath(), part.errorString());
        return false;
    }
    m_partPath = part.fileName();
    return true;
}

bool VideoEncoder::addFrame(const QImage& frame, const QRect& changed)
{
    return m_open && check(m_video.add(frame, changed));
}

AVFrame* VideoEncoder::prepareFrame(const QImage& frame, const QRect& changed, int* failure)
{
    return m_video.prepare(frame, changed, failure);
}

int VideoEncoder::writeFrame(AVFrame* prepared)
{
    return m_video.encode(prepared);
}

int VideoEncoder::writeSamples(const std::int16_t* interleaved, int frames)
{
    return m_audio.add(interleaved, frames);
}

bool VideoEncoder::accept(int result)
{
    // If picture and sound both failed, the first result accepted removes the file and the second
    // stops at m_open.
    return m_open && check(result);
}

bool VideoEncoder::addSamples(const std::int16_t* interleaved, int frames)
{
    return m_open && check(m_audio.add(interleaved, frames));
}

bool VideoEncoder::finish()
{
    if (!m_open)
        return false;
    if (!check(m_video.flush()) || !check(m_audio.flush()) || !check(av_write_trailer(m_file)))
        return false;
    // Closing writes out buffered bytes, so a full disk may show only here, and it must come
    // before the rename.
    const int closed = avio_closep(&m_file->pb);
    if (!check(closed))
        return false;
    // QTemporaryFile creates its file for the owner alone, so the mode is set before the rename:
    // the replaced file's, or newFileMode() when modeOf() gives a negative value.
    const int oldMode = RegularFile::modeOf(m_path);
    ::chmod(QFile::encodeName(m_partPath).constData(), oldMode >= 0 ? mode_t(oldMode) : newFileMode());
    if (std::rename(QFile::encodeName(m_partPath).constData(), QFile::encodeName(m_path).constData()) != 0) {
        m_error = QStringLiteral("動画ファイルを置けません：%1（%2）").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        abandon();
        return false;
    }
    close();
    return true;
}

void VideoEncoder::abandon()
{
    close();
    if (!m_partPath.isEmpty())
        QFile::remove(m_partPath);
    m_partPath.clear();
}

bool VideoEncoder::check(int result)
{
    if (result >= 0)
        return true;
    if (m_error.isEmpty())
        m_error = QStringLiteral("動画ファイルを書き込めません：%1（%2）").arg(m_path, libavErrorText(result));
    abandon();
    return false;
}

void VideoEncoder::close()
{
    m_open = false;
    if (m_file) {
        avio_closep(&m_file->pb);
        avformat_free_context(m_file);
        m_file = nullptr;
    }
}
