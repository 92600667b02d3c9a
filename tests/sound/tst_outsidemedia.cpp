// Media from outside that is huge, not a file, or asked for again and again: the size
// limits judged from the header (sparse files stand for the huge ones), MIDI renderings
// cancelled by newer requests, a synthesiser that writes a huge file or leaves children
// behind, and side files that are FIFOs or hold values that are not finite.
#include "SoundFixtures.h"
#include "TestRegistry.h"

#include "sound/AudioDevice.h"
#include "sound/ChunkLoader.h"
#include "sound/MediaLimits.h"
#include "sound/MidiRenderer.h"
#include "sound/SpeechEngine.h"
#include "routedata/TapeFile.h"
#include "sound/VoiceSettings.h"
#include "sound/mdlSndAPI.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <cmath>
#include <csignal>
#include <sys/stat.h>
#include <thread>

using namespace mdlSndAPI;

namespace {

constexpr int MixerRate = 48000;

// A WAVE header (PCM) claiming dataBytes of audio; the file is then made fileBytes long
// without writing them, so that a gigabyte costs nothing on disk.
void writeSparseWave(const QString& path, int channels, int rate, int bits, qint64 dataBytes, qint64 fileBytes)
{
    QByteArray header("RIFF");
    auto u32 = [&header](quint32 v) { char b[4]; qToLittleEndian(v, b); header.append(b, 4); };
    auto u16 = [&header](quint16 v) { char b[2]; qToLittleEndian(v, b); header.append(b, 2); };
    u32(quint32(qMin<qint64>(dataBytes + 36, 0xFFFFFFFF)));
    header += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * bits / 8));
    u16(quint16(channels * bits / 8));
    u16(quint16(bits));
    header += "data";
    u32(quint32(qMin<qint64>(dataBytes, 0xFFFFFFFF)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(header);
    QVERIFY(file.resize(fileBytes));
}

// 8-bit mono at 8 kHz grows 24 times when decoded to the mixer's format.
constexpr qint64 Growth = 24;

bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

qint64 readPid(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

} // namespace

Q_DECLARE_METATYPE(MediaLimits::Verdict)

class OutsideMediaTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    SpeechPaths speechPaths(const QString& program) const
    {
        SpeechPaths paths;
        paths.program = program;
        paths.voiceSettingsFile = m_dir.filePath("voice.ini");
        return paths;
    }

    // A stand-in synthesiser: a shell script doing what the real one never should.
    QString script(const QString& name, const QString& body)
    {
        const QString file = path(name + ".sh");
        SoundFixtures::writeBytes(file, ("#!/bin/sh\n" + body + "\n").toUtf8());
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }

private slots:
    void init() { SKIP_IN_CHILD_RUN(); }
    void cleanup() { CloseAllSounds(); }

    void judgedBeforeDecoding_data()
    {
        using MediaLimits::Verdict;
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<qint64>("dataBytes");
        QTest::addColumn<qint64>("fileBytes");
        QTest::addColumn<Verdict>("verdict");
        const qint64 atLimit = MediaLimits::MaxDecodedBytes / Growth - 1;
        QTest::newRow("short tone, at once") << 1 << 48000 << 16 << qint64(96000) << qint64(96044) << Verdict::Inline;
        QTest::newRow("ten seconds, on a worker") << 1 << 48000 << 16 << qint64(960000) << qint64(960044)
                                                  << Verdict::Background;
        QTest::newRow("8 kHz at the limit") << 1 << 8000 << 8 << atLimit << atLimit + 44 << Verdict::Background;
        QTest::newRow("8 kHz just beyond") << 1 << 8000 << 8 << atLimit + 2 << atLimit + 46 << Verdict::Refused;
        QTest::newRow("100 MB of 8 kHz") << 1 << 8000 << 8 << qint64(100'000'000) << qint64(100'000'044)
                                         << Verdict::Refused;
        QTest::newRow("1.1 GB file") << 2 << 48000 << 16 << qint64(1'100'000'000) << qint64(1'100'000'044)
                                     << Verdict::Refused;
        QTest::newRow("header claims 1.1 GB, file is small")
            << 1 << 48000 << 16 << qint64(1'100'000'000) << qint64(8000) << Verdict::Inline;
        QTest::newRow("sample rate 1") << 1 << 1 << 16 << qint64(4000) << qint64(4044) << Verdict::Refused;
    }

    void judgedBeforeDecoding()
    {
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(qint64, dataBytes);
        QFETCH(qint64, fileBytes);
        QFETCH(MediaLimits::Verdict, verdict);
        const QString file = path(QStringLiteral("judged-%1.wav").arg(QTest::currentDataTag()));
        writeSparseWave(file, channels, rate, bits, dataBytes, fileBytes);
        QCOMPARE(MediaLimits::judge(file, MixerRate), verdict);
        QFile::remove(file);
    }

    // A key sound beyond the limits is not played (the channel closes, as for any file
    // that cannot be played); one within them plays once its worker has decoded it.
    void hugeSoundsAreRefusedOnTheChannel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("dataBytes");
        QTest::addColumn<bool>("plays");
        QTest::newRow("1.1 GB WAVE") << "huge.wav" << qint64(1'100'000'000) << false;
        QTest::newRow("1.5 GB WAVE") << "huger.wav" << qint64(1'500'000'000) << false;
        QTest::newRow("1.1 GB named .mp3") << "huge.mp3" << qint64(1'100'000'000) << false;
        QTest::newRow("at the limit") << "large.wav" << MediaLimits::MaxDecodedBytes / Growth - 1 << true;
    }

    void hugeSoundsAreRefusedOnTheChannel()
    {
        QFETCH(QString, name);
        QFETCH(qint64, dataBytes);
        QFETCH(bool, plays);
        if (!AudioDevice::ensureOpen())
            QSKIP("no audio device");
        const QString file = path(name);
        writeSparseWave(file, 1, 8000, 8, dataBytes, dataBytes + 44);
        PlaySoundFile(file, "S1", 0, 0);
        QVERIFY(ChunkLoader::waitForWorkers(30000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(OpenSoundFile("S1"), plays ? file : QString());
        QCOMPARE(IsSoundPlaying("S1"), plays);
        CloseAllSounds();
        QFile::remove(file);
    }

    // Many presses of a key whose sound is a long MIDI piece: one rendering at a time on
    // the channel, the newest request wins, and closing stops the rendering at once.
    void midiPressesRenderOneAtATime()
    {
        if (!AudioDevice::ensureOpen())
            QSKIP("no audio device");
        const QString midi = path("ten-minutes.mid");
        SoundFixtures::writeMidiNote(midi, 10 * 60 * 1000);
        const int threadsBefore = threadCount();
        for (int press = 0; press < 40; ++press) {
            PlaySoundFile(midi, "S2", 0, 0);
            PlaySoundFile(midi, "S3", 0, 0);
            QCoreApplication::processEvents();
        }
        QCOMPARE(OpenSoundFile("S2"), midi);
        QVERIFY(IsSoundPlaying("S2"));
        // One rendering thread with the synthesiser's own team, whatever the presses.
        QVERIFY2(threadCount() - threadsBefore <= QThread::idealThreadCount() + 2,
                 qPrintable(QString::number(threadCount() - threadsBefore)));
        CloseAllSounds();
        QVERIFY(ChunkLoader::waitForWorkers(1000));
        QCoreApplication::sendPostedEvents();
        QVERIFY(OpenSoundFile("S2").isEmpty());
    }

    void cancelledRenderingStops()
    {
        const QString midi = path("long.mid");
        SoundFixtures::writeMidiNote(midi, 10 * 60 * 1000);
        std::atomic_bool cancelled = false;
        QByteArray result("not yet");
        std::thread rendering([&] { result = MidiRenderer::renderToWav(midi, MixerRate, &cancelled); });
        cancelled = true;
        rendering.join();
        QVERIFY(result.isEmpty());
    }

    void longMidiIsCutAtTheLimit()
    {
        const QString midi = path("cut.mid");
        SoundFixtures::writeMidiNote(midi, 10 * 60 * 1000);
        const QByteArray wav = MidiRenderer::renderToWav(midi, MixerRate);
        QVERIFY(!wav.isEmpty());
        QVERIFY(wav.size() <= MediaLimits::MaxDecodedBytes + 44);
    }

    // A synthesiser that writes a 1.1 GB answer: speaking fails quietly, nothing breaks.
    void hugeSynthesisIsRefused()
    {
        if (!AudioDevice::ensureOpen())
            QSKIP("no audio device");
        const QString program = script("huge", QStringLiteral(
            "while [ $# -gt 0 ]; do [ \"$1\" = -ow ] && out=\"$2\"; shift; done\n"
            "printf 'RIFF\\377\\377\\377\\177WAVEfmt \\020\\000\\000\\000\\001\\000\\001\\000"
            "\\100\\037\\000\\000\\100\\037\\000\\000\\001\\000\\010\\000data\\000\\000\\000\\102' > \"$out\"\n"
            "truncate -s 1200000000 \"$out\""));
        SpeechEngine engine(speechPaths(program));
        if (!engine.isAvailable())
            QSKIP("no dictionary or voice");
        engine.speak(QStringLiteral("次は、市役所前です。"));
        QTRY_VERIFY_WITH_TIMEOUT(engine.hasFailed(), 30000);
        QVERIFY(!engine.isSpeaking());
    }

    // A hanging synthesiser's own children end with it: at its timeout and when the
    // engine goes away at the end of the program.
    void synthesiserChildrenEndWithIt_data()
    {
        QTest::addColumn<bool>("atTimeout");
        QTest::newRow("timeout") << true;
        QTest::newRow("engine released") << false;
    }

    void synthesiserChildrenEndWithIt()
    {
        QFETCH(bool, atTimeout);
        const QString pidFile = path(QStringLiteral("child-%1.pid").arg(QTest::currentDataTag()));
        const QString program = script(QStringLiteral("hangs-%1").arg(QTest::currentDataTag()),
                                       QStringLiteral("sleep 300 &\necho $! > '%1'\nsleep 300").arg(pidFile));
        auto engine = std::make_unique<SpeechEngine>(speechPaths(program));
        if (!engine->isAvailable())
            QSKIP("no dictionary or voice");
        engine->setTimeoutMs(atTimeout ? 500 : 60000);
        engine->speak(QStringLiteral("発車します。"));
        QTRY_VERIFY(readPid(pidFile) > 0);
        const qint64 child = readPid(pidFile);
        QVERIFY(!processGone(child));
        if (atTimeout)
            QTRY_VERIFY_WITH_TIMEOUT(engine->hasFailed(), 10000);
        else
            engine.reset();
        QTRY_VERIFY_WITH_TIMEOUT(processGone(child), 5000);
    }

    // Side files and announcement lists that are FIFOs are not opened (that would wait
    // for a writer for ever); values that are not finite read as the defaults.
    void fifoSideFilesAreNotRead()
    {
        const QString voiceFifo = path("voice-fifo.ini");
        const QString tapeFifo = path("12tp.csv");
        QCOMPARE(::mkfifo(QFile::encodeName(voiceFifo).constData(), 0644), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(tapeFifo).constData(), 0644), 0);
        QCOMPARE(VoiceSettings::load(voiceFifo), VoiceSettings());
        VoiceSettings fast;
        fast.speed = 1.5;
        fast.save(voiceFifo);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(voiceFifo).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
        QVERIFY(TapeFile::read(tapeFifo).outcome != TapeFile::Outcome::Loaded);
    }

    void nonFiniteVoiceValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("Speed=nan") << QByteArray("[Voice]\nSpeed=nan\n");
        QTest::newRow("Pitch=inf") << QByteArray("[Voice]\nPitch=inf\n");
        QTest::newRow("Volume=-inf") << QByteArray("[Voice]\nVolume=-inf\n");
        QTest::newRow("Intonation=NaN") << QByteArray("[Voice]\nIntonation=NaN\n");
    }

    void nonFiniteVoiceValues()
    {
        QFETCH(QByteArray, content);
        const QString file = path(QStringLiteral("%1.ini").arg(QTest::currentDataTag()));
        SoundFixtures::writeBytes(file, content);
        const VoiceSettings voice = VoiceSettings::load(file);
        QCOMPARE(voice, VoiceSettings());
        QVERIFY(!voice.arguments().join(' ').contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    }
};

RUVANO_TEST(OutsideMediaTest)
#include "tst_outsidemedia.moc"
