// Runs this test program again under other SDL audio drivers: the disk driver, to read
// back the samples that reach the output, and a driver that does not exist, to see
// every sound skipped.
#include "SoundFixtures.h"
#include "TestRegistry.h"

#include "sound/mdlSndAPI.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

constexpr int Amplitude = 12000;
constexpr int ToneMs = 400;
constexpr int OutputRate = 48000;  // the mixer's rate; stereo signed 16-bit frames

// Frames whose left sample is at least half the tone's amplitude.
int loudFrames(const QByteArray& output)
{
    int count = 0;
    for (qsizetype offset = 0; offset + 4 <= output.size(); offset += 4) {
        const qint16 left = qFromLittleEndian<qint16>(output.constData() + offset);
        if (left >= Amplitude / 2 || left <= -Amplitude / 2)
            ++count;
    }
    return count;
}

int runChild(const QString& job, const QStringList& environment)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(SoundFixtures::ChildVariable, job);
    for (const QString& entry : environment)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"-silent"});
    if (!child.waitForFinished(60000))
        return -1;
    return child.exitCode();
}

} // namespace

class DeviceOutputTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void samplesReachTheDiskOutput()
    {
        SKIP_IN_CHILD_RUN();
        const QString tone = m_dir.filePath("tone.wav");
        const QString output = m_dir.filePath("out.raw");
        SoundFixtures::writeTone(tone, ToneMs, Amplitude);
        QCOMPARE(runChild("play", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output,
                                   "RUVANO_SOUND_FILE=" + tone}),
                 0);
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const int frames = loudFrames(file.readAll());
        const int expected = OutputRate * ToneMs / 1000;
        QVERIFY2(frames > expected * 9 / 10 && frames < expected * 11 / 10, qPrintable(QString::number(frames)));
    }

    void withoutDeviceEverySoundIsSkipped()
    {
        SKIP_IN_CHILD_RUN();
        const QString tone = m_dir.filePath("long.wav");
        SoundFixtures::writeTone(tone, 5000);
        QElapsedTimer clock;
        clock.start();
        const int exitCode = runChild("play", {"SDL_AUDIODRIVER=nonexistent", "RUVANO_SOUND_FILE=" + tone});
        QCOMPARE(exitCode, 0);
        // A waited five-second sound that never plays does not hold the program.
        QVERIFY(clock.elapsed() < 5000);
    }

    // The child's part: plays the file waiting for its end, then closes every channel.
    void childPlays()
    {
        if (qEnvironmentVariable(SoundFixtures::ChildVariable) != "play")
            QSKIP("only in a child run");
        mdlSndAPI::PlaySoundFile(qEnvironmentVariable("RUVANO_SOUND_FILE"), "S1", 1, 200);
        mdlSndAPI::CloseAllSounds();
    }
};

RUVANO_TEST(DeviceOutputTest)
#include "tst_deviceoutput.moc"
