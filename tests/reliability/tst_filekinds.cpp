// Every reader and every writer of the programs' files, given something other than an
// ordinary file in the file's place: a FIFO, a folder, a link to a FIFO, a read-only
// file and a file of mode 0640. Each returns at once; a reader reads only the regular
// files; a writer refuses all but the writable regular file, leaves what it refused as
// it was, and keeps the mode of what it replaced.
#include "TestRegistry.h"

#include "app/Startup.h"
#include "app/ViewSettings.h"
#include "base/widgets/MessageBox.h"
#include "companion/TicketPlugin.h"
#include "options/mdlIniIo.h"
#include "panel/Backlight.h"
#include "routedata/FareFile.h"
#include "routedata/StopsFile.h"
#include "sound/MediaLimits.h"
#include "routedata/TapeFile.h"
#include "sound/VoiceSettings.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

enum class Kind { Fifo, Folder, LinkToFifo, Mode0444, Mode0640 };

const QString Samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The FIFO at path is opened from the other end when the call under test has not
// returned within a second, so that a call stuck on it ends and the test can say so.
class FifoWatchdog {
public:
    explicit FifoWatchdog(QString path)
        : m_path(QFile::encodeName(path))
        , m_thread([this] { watch(); })
    {
    }
    ~FifoWatchdog() { stop(); }
    bool hadToUnblock() const { return m_unblocked; }
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_done; }))
            return;
        // Both ends, each without blocking. A writer end opens only while a reader has
        // the FIFO open, which after a second means the call under test is stuck on it
        // (it then gets the end of the file). The reader end releases a writer stuck in
        // open(); a write that got through shows in the FIFO's place afterwards.
        const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            m_unblocked = true;
            ::close(writer);
        }
        const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        if (reader >= 0)
            ::close(reader);
    }

    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_unblocked = false;
    std::thread m_thread;
};

// One kind of file: good content for it, how the programs read it (true when the
// content was read) and how they write it (true when they reported success).
struct FileUse {
    QByteArray content;
    std::function<bool(const QString&)> read;
    std::function<bool(const QString&)> write;
};

// What a file's name must end with for its reader to find it.
QString endingOf(const QString& use)
{
    return use == QLatin1String("stop times") ? QStringLiteral(".stops") : QString();
}

std::vector<FareRow> twoRows()
{
    std::vector<FareRow> rows(2);
    rows[0].StopName = QStringLiteral("駅前");
    rows[1].StopName = QStringLiteral("終点");
    return rows;
}

QByteArray pictureBytes()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return buffer.data();
}

// True when act() shows no message box (the settings file's reader and writer say so
// when they refuse a file).
bool withoutMessage(const std::function<void()>& act)
{
    bool shown = false;
    MessageBox::setRecorder([&shown](const MessageBox::Shown&) {
        shown = true;
        return MessageBox::Answer::Ok;
    });
    act();
    return !shown;
}

// ruvano-data run on input (reading) or writing its output to path.
bool runDataTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(RUVANO_DATA_TOOL), arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestFileKinds : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Startup> m_program;
    std::map<QString, FileUse> m_uses;
    QString m_fareInput;

    // Makes what kind asks for at path, with content for the regular kinds.
    void make(const QString& path, Kind kind, const QByteArray& content)
    {
        const QByteArray native = QFile::encodeName(path);
        switch (kind) {
        case Kind::Fifo: QVERIFY(::mkfifo(native.constData(), 0644) == 0); break;
        case Kind::Folder: QVERIFY(QDir().mkdir(path)); break;
        case Kind::LinkToFifo:
            QVERIFY(::mkfifo(QFile::encodeName(path + ".fifo").constData(), 0644) == 0);
            QVERIFY(QFile::link(path + ".fifo", path));
            break;
        case Kind::Mode0444:
        case Kind::Mode0640: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
            file.close();
            QVERIFY(::chmod(native.constData(), kind == Kind::Mode0444 ? 0444 : 0640) == 0);
            break;
        }
        }
    }

    // What is at path, as far as this test cares: the type, the mode and the bytes.
    static QString stateOf(const QString& path)
    {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return QStringLiteral("missing");
        if (S_ISLNK(info.st_mode))
            return QStringLiteral("link to ") + stateOf(QFile::symLinkTarget(path));
        if (S_ISFIFO(info.st_mode))
            return QStringLiteral("FIFO");
        if (S_ISDIR(info.st_mode))
            return QStringLiteral("folder with %1 entries").arg(QDir(path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
        return QStringLiteral("file %1 %2").arg(info.st_mode & 07777, 0, 8).arg(QString::fromLatin1(bytesOf(path).toHex()));
    }

private slots:
    void initTestCase()
    {
        MessageBox::setRecorder([](const MessageBox::Shown&) { return MessageBox::Answer::Ok; });
        m_program = std::make_unique<Startup>(m_dir.filePath(QStringLiteral("ruvano.in4")));
        frmOption& options = m_program->options();

        const QString settingsSample = m_dir.filePath(QStringLiteral("sample.in4"));
        mdlIniIo::SaveIni(options, settingsSample);
        m_fareInput = m_dir.filePath(QStringLiteral("input.hy3"));
        QVERIFY(!FareFile::writeFile(m_fareInput, twoRows()));

        m_uses[QStringLiteral("settings file")] = {
            bytesOf(settingsSample),
            [&options](const QString& path) { return withoutMessage([&] { mdlIniIo::LoadIni(options, path); }); },
            [&options](const QString& path) { return withoutMessage([&] { mdlIniIo::SaveIni(options, path); }); }};
        m_uses[QStringLiteral("fare file")] = {
            FareFile::encode(twoRows()).bytes,
            [](const QString& path) { return FareFile::readFile(path).ok(); },
            [](const QString& path) { return !FareFile::writeFile(path, twoRows()); }};
        m_uses[QStringLiteral("announcement list")] = {
            "\x88\xea,1,0\r\n",
            [](const QString& path) { return TapeFile::read(path).outcome == TapeFile::Outcome::Loaded; },
            [](const QString& path) { return !TapeFile::writeFile(path, {{QStringLiteral("次は"), 1, 0}}); }};
        // A route's stop times and places are found by the fare file's name.
        const auto fareOf = [](const QString& path) { return path.chopped(QStringLiteral(".stops").size()); };
        m_uses[QStringLiteral("stop times")] = {
            "row,arrival,departure,latitude,longitude,km\n1,7:00,,,,1.5\n",
            [fareOf](const QString& path) {
                const StopsFile::ReadResult read = StopsFile::readFor(fareOf(path));
                return read.found && !read.failure;
            },
            [fareOf](const QString& path) {
                StopsFile::Stop stop;
                stop.km = 2.5;
                return !StopsFile::writeFor(fareOf(path), {stop});
            }};
        m_uses[QStringLiteral("view side file")] = {
            "[Board]\nZoom=3\n",
            [](const QString& path) { return ViewSettings::load(path).zoom == 3; },
            [](const QString& path) {
                ViewSettings view;
                view.zoom = 2;
                return view.save(path);
            }};
        m_uses[QStringLiteral("voice side file")] = {
            "[Voice]\nSpeed=1.5\n",
            [](const QString& path) { return VoiceSettings::load(path).speed == 1.5; },
            [](const QString& path) {
                VoiceSettings voice;
                voice.speed = 1.25;
                voice.save(path);
                return VoiceSettings::load(path).speed == 1.25;
            }};
        m_uses[QStringLiteral("board picture")] = {
            pictureBytes(),
            [](const QString& path) {
                try {
                    return !Backlight::LoadPicture(path).isNull();
                } catch (...) {
                    return false;
                }
            },
            {}};
        m_uses[QStringLiteral("ticket plug-in")] = {
            bytesOf(Samples + QStringLiteral("/plugins/") + QDir(Samples + QStringLiteral("/plugins")).entryList({QStringLiteral("*.4SP")}).value(0)),
            [](const QString& path) { return LVP4Res::TicketPlugin::load(path).has_value(); },
            {}};
        m_uses[QStringLiteral("sound file")] = {
            bytesOf(Samples + QStringLiteral("/beep.wav")),
            [](const QString& path) { return MediaLimits::decodedWaveBytes(path, 48000) > 0; },
            {}};
        const QString input = m_fareInput;
        m_uses[QStringLiteral("converter")] = {
            FareFile::encode(twoRows()).bytes,
            [](const QString& path) { return runDataTool({QStringLiteral("check"), path}); },
            [input](const QString& path) {
                return runDataTool({QStringLiteral("to-csv"), input, QStringLiteral("-o"), path});
            }};
        MessageBox::setRecorder([](const MessageBox::Shown&) { return MessageBox::Answer::Ok; });
    }

    void cleanupTestCase()
    {
        m_program.reset();
        MessageBox::setRecorder({});
    }

    void cleanup() { MessageBox::setRecorder([](const MessageBox::Shown&) { return MessageBox::Answer::Ok; }); }

    void eachFileEachKind_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<bool>("writing");
        QTest::addColumn<Kind>("kind");
        const std::pair<const char*, Kind> kinds[] = {{"FIFO", Kind::Fifo},
                                                      {"folder", Kind::Folder},
                                                      {"link to a FIFO", Kind::LinkToFifo},
                                                      {"mode 0444", Kind::Mode0444},
                                                      {"mode 0640", Kind::Mode0640}};
        for (const char* use : {"settings file", "fare file", "announcement list", "stop times", "view side file",
                                "voice side file", "board picture", "ticket plug-in", "sound file", "converter"}) {
            for (bool writing : {false, true}) {
                if (writing && !m_uses[QString::fromLatin1(use)].write)
                    continue;
                for (const auto& [kindName, kind] : kinds)
                    QTest::addRow("%s %s, %s", writing ? "writing" : "reading", use, kindName)
                        << QString::fromLatin1(use) << writing << kind;
            }
        }
    }

    void eachFileEachKind()
    {
        QFETCH(QString, use);
        QFETCH(bool, writing);
        QFETCH(Kind, kind);
        const FileUse& file = m_uses.at(use);
        const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')))
                             + endingOf(use);
        // A file to be replaced holds something no writer writes, so that a write shows.
        make(path, kind, writing ? QByteArray("old content\n") : file.content);
        const QString before = stateOf(path);
        const bool regular = kind == Kind::Mode0444 || kind == Kind::Mode0640;

        bool succeeded = false;
        if (kind == Kind::Fifo || kind == Kind::LinkToFifo) {
            FifoWatchdog watchdog(kind == Kind::LinkToFifo ? path + ".fifo" : path);
            succeeded = writing ? file.write(path) : file.read(path);
            watchdog.stop();
            QVERIFY2(!watchdog.hadToUnblock(), "the call was stuck on the FIFO");
        } else {
            succeeded = writing ? file.write(path) : file.read(path);
        }

        if (!writing) {
            QCOMPARE(succeeded, regular);
            QCOMPARE(stateOf(path), before);
            return;
        }
        QCOMPARE(succeeded, kind == Kind::Mode0640);
        if (kind == Kind::Mode0640) {
            struct stat info {};
            QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
            QCOMPARE(int(info.st_mode & 07777), 0640);
            QVERIFY(bytesOf(path) != "old content\n");
        } else {
            QCOMPARE(stateOf(path), before);
        }
    }

    void sideFileBesideALockFolder_data()
    {
        QTest::addColumn<QString>("use");
        QTest::newRow("view side file") << "view side file";
        QTest::newRow("voice side file") << "voice side file";
    }

    // A folder named like a lock beside a side file (which a lock file would wait on for
    // good) changes nothing: the file is written at once and read back.
    void sideFileBesideALockFolder()
    {
        QFETCH(QString, use);
        const FileUse& file = m_uses.at(use);
        const QString path = m_dir.filePath(QStringLiteral("locked-%1.ini").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkdir(path + QStringLiteral(".lock")));
        // On a thread of its own, so that a write stuck for good fails the test instead of
        // holding it (the thread is left to end with the process).
        auto written = std::make_shared<std::promise<bool>>();
        std::future<bool> done = written->get_future();
        std::thread([written, write = file.write, path] { written->set_value(write(path)); }).detach();
        QVERIFY2(done.wait_for(std::chrono::seconds(10)) == std::future_status::ready, "the write waits on the lock folder");
        QVERIFY(done.get());
        QVERIFY(QFileInfo(path).isFile());
    }
};

RUVANO_TEST(TestFileKinds)
#include "tst_filekinds.moc"
