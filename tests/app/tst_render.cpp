#include "TestRegistry.h"
#include "render/VideoReadBack.h"
#include "app/FirstStart.h"
#include "rendertool/ProgramRenderConsole.h"
#include "app/Startup.h"
#include "base/Clock.h"
#include "base/widgets/MessageBox.h"
#include "panel/Form1.h"
#include "render/RideRender.h"
#include "render/StepperFor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <map>
#include <sys/resource.h>

namespace {

constexpr int Fps = 30;
constexpr int SamplesPerFrame = 48000 / Fps;

// The program's console for the video, noting the board window's own picture when a
// row first shows in a frame, and when each step was asked for.
class WatchedConsole : public ProgramRenderConsole {
public:
    WatchedConsole(Startup& program, Clock& clock, const QString& lastMessage)
        : ProgramRenderConsole(program, lastMessage), m_board(program.board()), m_clock(clock)
    {
    }
    void step(std::function<void()> done) override
    {
        stepTimes.push_back(m_clock.now());
        ProgramRenderConsole::step(std::move(done));
    }
    QImage boardPicture(qreal scale, QRect* redrawn) override
    {
        if (routeIsSet() && !firstPictures.count(currentRow()))
            firstPictures[currentRow()] = m_board.grab().toImage();
        return ProgramRenderConsole::boardPicture(scale, redrawn);
    }

    std::vector<qint64> stepTimes;
    std::map<int, QImage> firstPictures;

private:
    Form1& m_board;
    Clock& m_clock;
};

struct Ride {
    bool ok = false;
    QString error;
    std::vector<std::int64_t> rowFrames;
    std::vector<std::int64_t> soundStarts;
    std::vector<qint64> stepTimes;
    std::map<int, QImage> firstPictures;
    QSize frameSize;
};

// A ride through the real program on a driven clock, with the routes of samples (the
// bundled samples unless given).
Ride renderRide(const QString& folder, const RenderOptions& options,
                const QString& samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples"))
{
    QString lastMessage;
    MessageBox::setRecorder([&lastMessage](const MessageBox::Shown& shown) {
        lastMessage = shown.text;
        return MessageBox::Answer::Ok;
    });
    Clock clock(Clock::Mode::Driven);
    const QString settingsFile = QDir(folder).filePath(QStringLiteral("ruvano.in4"));
    Startup program(settingsFile, CommandLine{},
                    QDir(folder).filePath(QStringLiteral("ruvano.view.ini")),
                    [&samples](OptionSettings& settings) { FirstStart::useSamples(settings, samples); }, &clock);
    program.board().setZoom(options.zoom.value_or(1));
    WatchedConsole console(program, clock, lastMessage);
    RideRender render(clock, console, stepperFor(options, settingsFile, clock, console), options, BoardModel::Size);
    QSignalSpy finished(&render, &RideRender::finished);
    Ride ride;
    ride.ok = render.start() && finished.wait(240000) && finished.first().first().toBool();
    ride.error = render.error();
    ride.rowFrames = render.rowFrames();
    ride.soundStarts = render.soundStarts();
    ride.stepTimes = console.stepTimes;
    ride.firstPictures = console.firstPictures;
    ride.frameSize = render.frameSize();
    MessageBox::setRecorder({});
    return ride;
}

// Route 12 of the samples from section 1 to row 3, two seconds a row.
RenderOptions shortRide(const QString& output)
{
    RenderOptions options;
    options.output = output;
    options.route = QStringLiteral("12");
    options.section = 1;
    options.everySeconds = 2;
    options.untilRow = 3;
    return options;
}

// The samples with a side file for route 12: its first three stops 100 m apart along a
// street, the bus leaving the first at 7:00:00 and the second at 7:00:15.
QString samplesWithStops(const QString& folder)
{
    const QDir source(QStringLiteral(RUVANO_SOURCE_DIR "/data/samples"));
    const QDir target(folder);
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), target.filePath(name));
    QFile stops(target.filePath(QStringLiteral("12.hy3.stops")));
    if (stops.open(QIODevice::WriteOnly))
        stops.write("row,arrival,departure,latitude,longitude,km\n"
                    "1,,7:00:00,35.680000,139.700000,0.0\n"
                    "2,7:00:12,7:00:15,35.680000,139.701100,0.1\n"
                    "3,7:00:25,7:00:25,35.680000,139.702200,0.2\n");
    return folder;
}

// A recorded track along those stops, one fix a second at about 10 m/s: two seconds
// standing at the first stop, 10 at the second. It leaves the first stop's circle
// (radius and margin, 45 m) at its 7th second and the second's at its 27th.
QString trackAlongStops(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("ride.gpx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    QByteArray gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
    for (int second = 0; second <= 40; ++second) {
        const int moving = std::clamp(second - 2, 0, 10) + std::max(0, second - 22);
        gpx += QStringLiteral("<trkpt lat=\"35.68\" lon=\"%1\"><time>2026-04-01T07:00:%2Z</time></trkpt>\n")
                   .arg(139.7 + moving * 0.00011, 0, 'f', 6)
                   .arg(second, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    }
    file.write(gpx + "</trkseg></trk></gpx>\n");
    return path;
}

double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// The frame where each row first shows (rowPictures, in order) is the board window's
// picture of that row.
void checkRowFrames(const Ride& ride, const std::vector<QImage>& rowPictures)
{
    QCOMPARE(rowPictures.size(), ride.rowFrames.size());
    for (std::size_t k = 0; k < ride.rowFrames.size(); ++k) {
        const int row = int(k) + 1;
        QVERIFY(ride.firstPictures.count(row));
        const QImage& window = ride.firstPictures.at(row);
        const QImage frame = rowPictures[k].copy(QRect(QPoint(0, 0), window.size()));
        const double difference = meanDifference(window, frame);
        QVERIFY2(difference < 3, qPrintable(QStringLiteral("row %1: %2").arg(row).arg(difference)));
    }
}

// Each step's first sound starts within a frame of the step.
void checkSoundsAtSteps(const Ride& ride)
{
    // An announcement whose step flag is off speaks without stepping the board, so
    // there are at least as many presses as rows stepped.
    QVERIFY(ride.stepTimes.size() >= ride.rowFrames.size() - 1);
    for (const qint64 stepMs : ride.stepTimes) {
        const std::int64_t stepSample = stepMs * 48;
        const bool heard = std::any_of(ride.soundStarts.begin(), ride.soundStarts.end(), [&](std::int64_t start) {
            return start >= stepSample && start - stepSample <= SamplesPerFrame;
        });
        QStringList starts;
        for (const std::int64_t start : ride.soundStarts)
            starts << QString::number(start / 48);
        QVERIFY2(heard, qPrintable(QStringLiteral("no sound within a frame of the step at %1 ms; sounds at %2 ms")
                                       .arg(stepMs).arg(starts.join(QLatin1Char(' ')))));
    }
}

QByteArray framesHash(const VideoReadBack& video)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QImage& frame : video.frames)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes()));
    return hash.result();
}

} // namespace

class tst_render : public QObject {
    Q_OBJECT
private slots:
    // A short ride read back: its length, size and transparency; the frame where each row
    // first shows is the board window's picture of that row; each step's first sound
    // starts within a frame of the step.
    void rideReadBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("mp4 at zoom 1") << "ride.mp4" << 1 << false;
        QTest::newRow("webm at zoom 2 with alpha") << "ride.webm" << 2 << true;
        QTest::newRow("mov at zoom 1 with alpha") << "ride.mov" << 1 << true;
    }
    void rideReadBack()
    {
        QFETCH(QString, name);
        QFETCH(int, zoom);
        QFETCH(bool, alpha);
        QTemporaryDir folder;
        RenderOptions options = shortRide(folder.filePath(name));
        options.zoom = zoom;
        options.alpha = alpha;
        const Ride ride = renderRide(folder.path(), options);
        QVERIFY2(ride.ok, qPrintable(ride.error));
        const VideoReadBack video = VideoReadBack::read(options.output);
        QVERIFY(video.ok);
        QCOMPARE(QSize(video.width, video.height), ride.frameSize);
        QCOMPARE(video.alpha, alpha);
        // The route setting's row and two steps, the last row held a few seconds.
        QCOMPARE(ride.rowFrames.size(), std::size_t(3));
        const std::int64_t lastRowFrame = ride.rowFrames.back();
        QVERIFY(video.frameCount >= lastRowFrame + RideRender::TailMs * Fps / 1000);
        QVERIFY(std::abs(video.seconds - double(video.frameCount) / Fps) < 1.0 / Fps);
        std::vector<QImage> rowPictures;
        for (const std::int64_t frame : ride.rowFrames)
            rowPictures.push_back(video.frames.at(std::size_t(frame)));
        checkRowFrames(ride, rowPictures);
        checkSoundsAtSteps(ride);
    }

    // A route imported from a GTFS-JP feed rendered from its first stop to its last: an
    // MP4 that ffprobe reads as H.264 with AAC, the frame of each row the board window's
    // picture of it, each announcement heard from its step.
    void importedRouteFromFirstToLast()
    {
        QTemporaryDir folder;
        const QString samples = samplesWithStops(folder.path());
        QProcess import;
        import.start(QStringLiteral(RUVANO_DATA_TOOL),
                     {QStringLiteral("from-gtfs"), QStringLiteral(RUVANO_SOURCE_DIR "/tests/data/datatool/gtfs-sample.zip"),
                      QStringLiteral("--route"), QStringLiteral("21000-0"), QStringLiteral("-o"), samples});
        QVERIFY(import.waitForFinished(60000));
        QCOMPARE(import.exitCode(), 0);
        RenderOptions options = shortRide(folder.filePath(QStringLiteral("ride.mp4")));
        options.route = QStringLiteral("57");
        options.untilRow.reset();
        const Ride ride = renderRide(folder.path(), options, samples);
        QVERIFY2(ride.ok, qPrintable(ride.error));
        QCOMPARE(ride.rowFrames.size(), std::size_t(21));

        QProcess probe;
        probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                               QStringLiteral("stream=codec_name"), QStringLiteral("-of"),
                                               QStringLiteral("csv=p=0"), options.output});
        QVERIFY2(probe.waitForFinished(60000), "ffprobe (scripts/install-deps installs it)");
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));

        const VideoReadBack video = VideoReadBack::readFrames(options.output, ride.rowFrames);
        QVERIFY(video.ok);
        checkRowFrames(ride, video.frames);
        checkSoundsAtSteps(ride);
    }

    void sameRideSameFrames()
    {
        QTemporaryDir folder;
        QByteArray hashes[2];
        for (int run = 0; run < 2; ++run) {
            const RenderOptions options = shortRide(folder.filePath(QStringLiteral("ride%1.mkv").arg(run)));
            const Ride ride = renderRide(folder.path(), options);
            QVERIFY2(ride.ok, qPrintable(ride.error));
            hashes[run] = framesHash(VideoReadBack::read(options.output));
        }
        QCOMPARE(hashes[0], hashes[1]);
    }

    // The automatic ride presses at its own moments: from the first press (the first
    // departure, the track leaving the first stop) to the first once the second row is
    // shown, the timetable's 15 seconds to the second departure, or the track's 20 to
    // leaving the second stop. Two renders of the same ride give the same frames.
    void automaticRideSteps_data()
    {
        QTest::addColumn<RenderOptions::Timing>("timing");
        QTest::addColumn<double>("pressesApart");   // seconds
        QTest::newRow("timetable") << RenderOptions::Timing::Timetable << 15.0;
        QTest::newRow("recorded track") << RenderOptions::Timing::Track << 20.0;
    }
    void automaticRideSteps()
    {
        QFETCH(RenderOptions::Timing, timing);
        QFETCH(double, pressesApart);
        QTemporaryDir folder;
        const QString samples = samplesWithStops(folder.path());
        QByteArray hashes[2];
        for (int run = 0; run < 2; ++run) {
            RenderOptions options = shortRide(folder.filePath(QStringLiteral("ride%1.mkv").arg(run)));
            options.timing = timing;
            options.trackFile = trackAlongStops(folder.path());
            const Ride ride = renderRide(folder.path(), options, samples);
            QVERIFY2(ride.ok, qPrintable(ride.error));
            QCOMPARE(ride.rowFrames.size(), std::size_t(3));
            const qint64 secondRowShown = ride.rowFrames[1] * 1000 / Fps;
            const auto towardsThird = std::find_if(ride.stepTimes.begin(), ride.stepTimes.end(),
                                                   [&](qint64 at) { return at >= secondRowShown; });
            QVERIFY(towardsThird != ride.stepTimes.end());
            const double apart = double(*towardsThird - ride.stepTimes.front()) / 1000;
            QVERIFY2(std::abs(apart - pressesApart) <= 2.0 / Fps, qPrintable(QString::number(apart)));
            hashes[run] = framesHash(VideoReadBack::read(options.output));
        }
        QCOMPARE(hashes[0], hashes[1]);
    }

    void missingRouteIsReported()
    {
        QTemporaryDir folder;
        RenderOptions options = shortRide(folder.filePath(QStringLiteral("ride.mp4")));
        options.route = QStringLiteral("999");
        const Ride ride = renderRide(folder.path(), options);
        QVERIFY(!ride.ok);
        QVERIFY2(ride.error.contains(QStringLiteral("999")), qPrintable(ride.error));
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.mp4*"), QStringLiteral(".*part")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

RUVANO_TEST(tst_render)
#include "tst_render.moc"
