/*
 * Encodes generated pictures and tones with VideoEncoder and checks the result on three levels:
 * the finished file as read back through libav, the converted frames before encoding, and what is
 * left in the folder after a failure. The usual path is open(), then addFrame() and addSamples()
 * for each frame, then finish(). The conversion test calls prepareFrame() and writeFrame() itself
 * to get at the frames. Each test has a temporary folder of its own, so a listing of it shows
 * stray files.
 */
#include "TestRegistry.h"
#include "VideoReadBack.h"
#include "render/VideoEncoder.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace {

constexpr int Fps = 30;
// Samples per channel: 48000 / 30 = 1600. The division has to come out even, or the sound would
// end before the pictures.
constexpr int SamplesPerFrame = VideoFormat::SampleRate / Fps;

// A picture with coloured blocks; with alpha, a transparent band around an opaque middle.
QImage pattern(QSize size, bool alpha, int frame)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(alpha ? Qt::transparent : QColor(Qt::black));
    QPainter painter(&image);
    // For 320 x 180 this is 160 x 90 at (80, 45). The blue block then covers (88, 53) to (159,
    // 89), and the white bar moves right by a pixel per frame, so that successive pictures differ.
    const QRect middle = image.rect().adjusted(size.width() / 4, size.height() / 4, -size.width() / 4, -size.height() / 4);
    painter.fillRect(middle, QColor(255, 168, 0));
    painter.fillRect(middle.adjusted(8, 8, -middle.width() / 2, -middle.height() / 2), QColor(20, 20, 200));
    painter.fillRect(QRect(middle.left() + frame % middle.width(), middle.top(), 4, middle.height()), Qt::white);
    return image;
}

// A 440 Hz tone for one frame.
std::vector<std::int16_t> tone(int frame)
{
    std::vector<std::int16_t> samples(SamplesPerFrame * 2);
    for (int i = 0; i < SamplesPerFrame; ++i) {
        // Time counts from the start of the video, not of the frame, so the wave runs on unbroken
        // from one call to the next: frame 1 begins at 1600 / 48000 s.
        const double t = double(frame * SamplesPerFrame + i) / VideoFormat::SampleRate;
        samples[std::size_t(i) * 2] = samples[std::size_t(i) * 2 + 1] = std::int16_t(8000 * std::sin(2 * M_PI * 440 * t));
    }
    return samples;
}

// Stops at the first step that fails, and the reason stays in encoder.error(). Each picture is
// passed as changed all over, and addSamples() gets the count per channel, half the vector's
// length.
bool writeVideo(VideoEncoder& encoder, const QString& path, const VideoFormat& format, int frames)
{
    if (!encoder.open(path, format))
        return false;
    for (int i = 0; i < frames; ++i) {
        const std::vector<std::int16_t> samples = tone(i);
        const QImage picture = pattern(format.size, format.alpha, i);
        if (!encoder.addFrame(picture, picture.rect()) || !encoder.addSamples(samples.data(), SamplesPerFrame))
            return false;
    }
    return encoder.finish();
}

// Mean difference per channel between two pictures of the same size, opaque parts only.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    qint64 count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            // The first picture decides what is compared, so the expected one goes there. Colour
            // under transparency is left out, as it need not survive encoding.
            if (qAlpha(p) < 255)
                continue;
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            // Three channels per pixel: a pixel that is off by 6 in red alone adds 6 / 3 = 2 to
            // the mean.
            count += 3;
        }
    // Without an opaque pixel the result is 0, which looks like a perfect match.
    return count ? sum / double(count) : 0;
}

// picture with area painted over in colours that change from pixel to pixel.
QImage paintedOver(QImage picture, const QRect& area)
{
    // bottom() and right() are inside the area, hence <=. The area must lie within the picture.
    // The picture is taken by value, so the caller's stays as it was.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            picture.setPixel(x, y, qRgb((x * 37) % 256, (y * 91) % 256, ((x + y) * 53) % 256));
    return picture;
}

// The bytes of a converted frame, plane by plane and row by row.
QByteArray pixelBytes(const AVFrame* frame)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    QByteArray bytes;
    for (int plane = 0; plane < 4 && frame->data[plane]; ++plane) {
        // Planes 1 and 2 hold the colour and may have fewer rows; brightness and alpha have them
        // all. Rounding up keeps the last colour row of an odd height: 5 rows at half height make
        // 3.
        const bool colour = plane == 1 || plane == 2;
        const int rows = colour ? AV_CEIL_RSHIFT(frame->height, format->log2_chroma_h) : frame->height;
        // The bytes the picture uses in a row. linesize can be larger, and its padding may differ
        // between two equal frames, so it serves only to step to the next row.
        const int width = av_image_get_linesize(AVPixelFormat(frame->format), frame->width, plane);
        for (int row = 0; row < rows; ++row)
            bytes.append(reinterpret_cast<const char*>(frame->data[plane] + std::ptrdiff_t(row) * frame->linesize[plane]), width);
    }
    return bytes;
}

QStringList entriesOf(const QString& folder)
{
    // Hidden and system entries count too, so that a part file is seen whatever it is called.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestVideoEncoder : public QObject {
    Q_OBJECT
private slots:
    void writesPlayableFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("audioCodec");
        QTest::newRow("mp4") << "ride.mp4" << false << "h264" << "aac";
        QTest::newRow("mkv") << "ride.mkv" << false << "h264" << "aac";
        QTest::newRow("mov alpha") << "ride.mov" << true << "prores" << "pcm_s16le";
        QTest::newRow("webm alpha") << "ride.webm" << true << "vp9" << "opus";
    }
    void writesPlayableFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, alpha);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        const VideoFormat format{QSize(320, 180), Fps, alpha};
        VideoEncoder encoder;
        QVERIFY2(writeVideo(encoder, path, format, Fps), qPrintable(encoder.error()));
        // The target is the sole entry: nothing written along the way remains after finish().
        QCOMPARE(entriesOf(folder.path()), QStringList{name});

        const VideoReadBack video = VideoReadBack::read(path);
        QVERIFY(video.ok);
        QTEST(video.videoCodec, "videoCodec");
        QTEST(video.audioCodec, "audioCodec");
        QCOMPARE(QSize(video.width, video.height), format.size);
        QCOMPARE(video.frameCount, qint64(Fps));
        // Half a frame of tolerance, about 0.017 s, so one frame too many or too few is noticed.
        QVERIFY2(std::abs(video.seconds - 1.0) < 0.5 / Fps, qPrintable(QString::number(video.seconds)));
        QCOMPARE(video.alpha, alpha);
        const QImage first = pattern(format.size, alpha, 0);
        // Colours as they went in; edges blur a little where colour is kept at half resolution.
        const double difference = meanDifference(first, video.frames.front());
        QVERIFY2(difference < 4, qPrintable(QString::number(difference)));
        if (alpha) {
            // (2, 2) lies in the transparent border, (160, 90) in the opaque middle, which spans
            // (80, 45) to (239, 134).
            QCOMPARE(qAlpha(video.frames.front().pixel(2, 2)), 0);
            QCOMPARE(qAlpha(video.frames.front().pixel(160, 90)), 255);
        }
        // The sound lasts as long as the pictures and is the tone, not silence.
        QVERIFY2(std::abs(double(video.samples.size() / 2) / VideoFormat::SampleRate - 1.0) < 0.05,
                 qPrintable(QString::number(video.samples.size() / 2)));
        // The length check above has already ruled out an empty track, which could not be
        // dereferenced here. The tone peaks at 8000; the margin allows for lossy codecs.
        const auto loudest = *std::max_element(video.samples.begin(), video.samples.end());
        QVERIFY(loudest > 6000 && loudest < 10000);
    }

    void refusesBadTargets_data()
    {
        QTest::addColumn<QString>("path");      // relative to a fresh folder, or absolute
        QTest::addColumn<QString>("message");   // part of the reason
        QTest::newRow("unknown extension") << "ride.avi" << "拡張子";
        QTest::newRow("no extension") << "ride" << "拡張子";
        QTest::newRow("alpha needs mov or webm") << "alpha.mp4" << "透過";
        QTest::newRow("missing folder") << "nowhere/ride.mp4" << "フォルダーがありません";
        QTest::newRow("folder as target") << "taken.mp4" << "通常のファイルではありません";
        // A file cannot be created in /proc even by root, so the row holds whichever user runs the
        // tests.
        QTest::newRow("unwritable folder") << "/proc/ride.mp4" << "書き込めません";
    }
    void refusesBadTargets()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QTemporaryDir folder;
        // Made for each row, though only one aims at it; the listing below therefore expects
        // exactly this entry.
        QDir(folder.path()).mkdir(QStringLiteral("taken.mp4"));
        const QString target = QDir::isAbsolutePath(path) ? path : folder.filePath(path);
        VideoEncoder encoder;
        // The row's name switches transparency on: only alpha.mp4 starts that way.
        VideoFormat format{QSize(64, 64), Fps, path.startsWith(QLatin1String("alpha"))};
        QVERIFY(!encoder.open(target, format));
        QVERIFY2(encoder.error().contains(message), qPrintable(encoder.error()));
        QCOMPARE(entriesOf(folder.path()), QStringList{QStringLiteral("taken.mp4")});
        // After a refused open() a frame must be turned down too, without a crash.
        QVERIFY(!encoder.addFrame(pattern(format.size, false, 0), QRect(QPoint(0, 0), format.size)));
    }

    // A picture changed in part is converted only around the change, into the last
    // conversion: the frame is the whole picture's conversion, byte for byte.
    void partConversionIsTheWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("changed");
        for (const char* name : {"ride.mp4", "ride.mov", "ride.webm"}) {
            // Rows 101 to 103 cut through pairs: where colour has half the rows, 100 and 101 share
            // one and 102 and 103 the next, so the conversion has to reach beyond the change.
            QTest::addRow("%s, odd rows", name) << name << QRect(40, 101, 200, 3);
            QTest::addRow("%s, one row", name) << name << QRect(0, 200, 640, 1);
            QTest::addRow("%s, top", name) << name << QRect(300, 0, 16, 5);
            // Ends at the last column and row, 639 and 359, where there is nothing further to
            // widen into.
            QTest::addRow("%s, bottom", name) << name << QRect(600, 355, 40, 5);
            // 600 x 300 is 78% of the picture, a change almost as large as the whole.
            QTest::addRow("%s, most of it", name) << name << QRect(10, 10, 600, 300);
        }
    }
    void partConversionIsTheWhole()
    {
        QFETCH(QString, name);
        QFETCH(QRect, changed);
        QTemporaryDir folder;
        const VideoFormat format{QSize(640, 360), Fps, !name.endsWith(QLatin1String(".mp4"))};
        const QImage before = pattern(format.size, format.alpha, 0);
        const QImage after = paintedOver(before, changed);
        int failure = 0;
        VideoEncoder inPart;
        QVERIFY(inPart.open(folder.filePath(QStringLiteral("part-") + name), format));
        // Converting and writing the first picture gives the next prepareFrame() a last conversion
        // to build on.
        QVERIFY(inPart.writeFrame(inPart.prepareFrame(before, before.rect(), &failure)) >= 0);
        const AVFrame* part = inPart.prepareFrame(after, changed, &failure);
        // A second encoder with no earlier picture converts the changed one in full, as the
        // reference.
        VideoEncoder whole;
        QVERIFY(whole.open(folder.filePath(name), format));
        const AVFrame* all = whole.prepareFrame(after, after.rect(), &failure);
        QVERIFY(part && all);
        // Compared before abandon(), while both encoders still have their frames; the test does
        // not free them.
        QVERIFY(pixelBytes(part) == pixelBytes(all));
        inPart.abandon();
        whole.abandon();
    }

    // A write that fails half-way (the file-size limit stands for a full disk) is
    // reported and leaves neither the target nor the part written.
    void fullDiskLeavesNothing()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ride.mkv"));
        // The size limit holds for a whole process, so it is set in a child and the other tests
        // keep writing freely.
        const pid_t child = fork();
        if (child == 0) {
            // By default this signal ends the process; ignored, it lets the write fail with an
            // error that the encoder can report.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64 * 1024, 64 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            VideoEncoder encoder;
            // Ten seconds of pictures and sound, to get past the 64 KiB limit.
            const bool written = writeVideo(encoder, path, VideoFormat{QSize(640, 360), Fps, false}, 10 * Fps);
            const bool explained = encoder.error().contains(QStringLiteral("書き込めません"));
            // _exit() runs no destructors: the child's copy of folder does not delete the
            // directory the parent is about to list, and the encoder is not destroyed either, so
            // the part file must have gone when the write failed.
            _exit(!written && explained ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // A child killed by a signal fails here, apart from one that ran through and reported 1.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(entriesOf(folder.path()), QStringList());
    }

    // An encoder dropped before finish() (a failure elsewhere) removes its part file.
    void unfinishedIsRemoved()
    {
        QTemporaryDir folder;
        {
            VideoEncoder encoder;
            QVERIFY(encoder.open(folder.filePath(QStringLiteral("ride.mp4")), VideoFormat{QSize(64, 64), Fps, false}));
            QVERIFY(encoder.addFrame(pattern(QSize(64, 64), false, 0), QRect(0, 0, 64, 64)));
            // Shows that a file does exist while encoding; otherwise the empty folder at the end
            // would prove nothing. The block then ends the encoder's life without finish().
            QCOMPARE(entriesOf(folder.path()).size(), 1);
        }
        QCOMPARE(entriesOf(folder.path()), QStringList());
    }
};

RUVANO_TEST(TestVideoEncoder)
#include "tst_videoencoder.moc"
