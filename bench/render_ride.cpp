// A ride rendered to a 1080p H.264 video at 30 frames a second: the sample route 12 from
// its first stop, five seconds a row, through the real program as `ruvano --render` runs
// it. Two figures: the video's seconds per real second (target at least 10x real time),
// and the time against the limit measured beside it, alternating with it: the same
// encoder writing the same number of frames of one still picture (target at most 1.5x).
// The still is the ride's own board, its middle frame read back from the ride's file:
// every two seconds the encoder writes a whole picture, and a board costs it more than a
// flat one, in the ride and in the limit alike.
#include "BenchRatio.h"

#include "rendertool/RenderRun.h"
#include "base/widgets/Fonts.h"
#include "render/VideoEncoder.h"
#include "render/VideoReadBack.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double TargetRatio = 1.5;
constexpr double TargetSpeed = 10;
constexpr int Fps = 30;

QStringList rideArguments(const QString& output, int untilRow)
{
    return {QStringLiteral("ruvano"), QStringLiteral("--render"), output, QStringLiteral("--route"), QStringLiteral("12-1"),
            QStringLiteral("--size"), QStringLiteral("1920x1080"), QStringLiteral("--fps"), QString::number(Fps),
            QStringLiteral("--timing"), QStringLiteral("every"), QStringLiteral("5"), QStringLiteral("--until"),
            QString::number(untilRow)};
}

// The ride's board halfway through, as its file holds it.
QImage boardOf(const QString& ride, std::int64_t frames)
{
    const VideoReadBack video = VideoReadBack::readFrames(ride, {frames / 2});
    if (video.frames.empty()) {
        std::fprintf(stderr, "render_ride: the ride's file holds no frame %lld\n", static_cast<long long>(frames / 2));
        std::exit(1);
    }
    return video.frames.front().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The encoder alone on one still picture, frames times.
double stillMs(const QString& output, const QImage& still, std::int64_t frames)
{
    const std::vector<std::int16_t> silence(std::size_t(48000 / Fps) * 2, 0);
    return Bench::timeMs([&] {
        VideoEncoder encoder;
        encoder.open(output, VideoFormat{QSize(1920, 1080), Fps, false});
        for (std::int64_t i = 0; i < frames; ++i) {
            encoder.addFrame(still, i > 0 ? QRect() : still.rect());
            encoder.addSamples(silence.data(), 48000 / Fps);
        }
        encoder.finish();
    });
}

} // namespace

int main(int argc, char** argv)
{
    const bool quick = Bench::quick(argc, argv);
    RenderRun::prepare();
    QApplication app(argc, argv);
    Fonts::registerFaces();
    QTemporaryDir folder;
    // Samples' folders and sounds: a first start without a settings file in a folder
    // that holds no fare data.
    QDir::setCurrent(folder.path());
    const QString ride = folder.filePath(QStringLiteral("ride.mp4"));
    const QString stillFile = folder.filePath(QStringLiteral("still.mp4"));
    const int untilRow = quick ? 3 : 8;
    std::int64_t frames = 0;
    double videoSeconds = 0;
    QImage board;
    const Bench::Series series = Bench::alternate(quick ? 1 : 3, [&] {
        const double ms = Bench::timeMs([&] { RenderRun::run(rideArguments(ride, untilRow)); });
        const VideoReadBack video = VideoReadBack::read(ride, false);
        frames = video.frameCount;
        videoSeconds = double(frames) / Fps;
        if (board.isNull())
            board = boardOf(ride, frames);
        return ms;
    }, [&] { return stillMs(stillFile, board, frames); });
    const Bench::Stats work = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);
    const double speed = videoSeconds / (work.median / 1000);
    std::printf("render_ride: %lld frames (%.1f s of video) at 1920x1080, %d fps\n", static_cast<long long>(frames),
                videoSeconds, Fps);
    std::printf("  speed %.1f x real time (target >= %.0f x): %s\n", speed, TargetSpeed,
                speed >= TargetSpeed ? "met" : "MISSED");
    const bool met = Bench::reportRatio("render_ride against the encoder on a still picture", "ride", work,
                                        "still picture", limit, work.median / limit.median, TargetRatio);
    return met && speed >= TargetSpeed ? 0 : 1;
}
