/*
 * Compares sound decoded in advance by SoundsAhead with what a channel decodes itself. The
 * fixtures are written once; a test decodes some of them, hands the result to ChunkLoader and
 * plays the file through a SoundMix in place of a sound device. The output and the sounds held by
 * ChunkLoader are shared by the whole program, so each has to be reset after use.
 */
#include "TestRegistry.h"
#include "render/SoundMix.h"
#include "sound/AudioDevice.h"
#include "sound/ChunkLoader.h"
#include "sound/SoundFixtures.h"
#include "sound/SoundsAhead.h"
#include "sound/mdlSndAPI.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int SamplesPerMs = 48;

// Widened to int before abs(), since 32768 does not fit in 16 bits.
int peak(const std::vector<std::int16_t>& samples)
{
    int loudest = 0;
    for (const std::int16_t sample : samples)
        loudest = std::max(loudest, std::abs(int(sample)));
    return loudest;
}

// What the ride's sound track holds for the first ms of file played on S1, once its
// decoding has ended (the ride's time holds while it runs).
std::vector<std::int16_t> played(const QString& file, int ms)
{
    // The clock stands at 0, so the sound starts at the first sample of the mix however long the
    // decoding takes.
    SoundMix mix([] { return std::int64_t(0); });
    AudioDevice::setOutput(&mix);
    mdlSndAPI::PlaySoundFile(file, QStringLiteral("S1"), 0, 0);
    ChunkLoader::waitForWorkers(60000);
    // Delivers events posted to this thread without running an event loop; it has to come after
    // the wait, when the workers have posted theirs.
    QCoreApplication::sendPostedEvents();
    std::vector<std::int16_t> samples = mix.mix(ms * SamplesPerMs);
    // Sounds are closed and the output is taken away before mix, a local, is destroyed; otherwise
    // the device would keep a dangling pointer.
    mdlSndAPI::CloseAllSounds();
    AudioDevice::setOutput(nullptr);
    return samples;
}

} // namespace

// Sounds decoded ahead of the ride: played from the copy they give the very audio the
// channel decodes itself, and a file changed since is decoded anew.
class TestSoundsAhead : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // An absolute name, such as one from the test data folder, is used as it is; others are looked
    // up in the temporary folder.
    QString fixture(const QString& name) const
    {
        return QDir::isAbsolutePath(name) ? name : m_dir.filePath(name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(mdlSndAPI::AudioAvailable());
        SoundFixtures::writeTone(m_dir.filePath("short.wav"), 300);
        SoundFixtures::writeTone(m_dir.filePath("long.wav"), 7000);
        SoundFixtures::writeMidiNote(m_dir.filePath("note.mid"), 500);
        // 4096 equal bytes under a MIDI name: there is no file header, so decoding has to fail.
        SoundFixtures::writeBytes(m_dir.filePath("garbage.mid"), QByteArray(4096, '\x5a'));
    }

    // Runs after each row, also when a check failed and left the test early, so that no decoded
    // sounds reach the next one.
    void cleanup() { ChunkLoader::setSoundsAhead(nullptr); }

    void holdsWhatIsDecodedOnWorkers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("held");
        QTest::newRow("long WAVE file") << "long.wav" << true;
        QTest::newRow("MIDI file") << "note.mid" << true;
        QTest::newRow("short WAVE file: decoded at once") << "short.wav" << false;
        QTest::newRow("small MP3 file: decoded at once") << RUVANO_TEST_DATA_DIR "/sound/tone.mp3" << false;
        QTest::newRow("not a MIDI file") << "garbage.mid" << false;
        QTest::newRow("missing file") << "missing.wav" << false;
    }
    void holdsWhatIsDecodedOnWorkers()
    {
        QFETCH(QString, name);
        const QString file = fixture(name);
        SoundsAhead sounds;
        // The null name goes through with the file and must not disturb the result for it. Nothing
        // waits before the check that follows.
        sounds.decode({file, QString()});
        QTEST(sounds.holds(file, AudioDevice::sampleRate()), "held");
        // A copy counts for the sample rate it was decoded at; at half the rate it must not be
        // offered.
        QVERIFY(!sounds.holds(file, AudioDevice::sampleRate() / 2));
    }

    void playsTheSameAudio_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ms");
        QTest::newRow("long WAVE file") << "long.wav" << 7000;
        QTest::newRow("MIDI file") << "note.mid" << 1000;
    }
    void playsTheSameAudio()
    {
        QFETCH(QString, name);
        QFETCH(int, ms);
        const QString file = fixture(name);
        // Must come before setSoundsAhead(), or both sides of the comparison would use the copy.
        const std::vector<std::int16_t> decodedByChannel = played(file, ms);
        // Without this, two silent results would pass as equal.
        QVERIFY(peak(decodedByChannel) > 0);
        const auto sounds = std::make_shared<SoundsAhead>();
        sounds->decode({file});
        ChunkLoader::setSoundsAhead(sounds);
        QCOMPARE(played(file, ms), decodedByChannel);
        // Played again from the same decoding.
        QCOMPARE(played(file, ms), decodedByChannel);
    }

    void changedFileIsDecodedAnew()
    {
        const QString file = m_dir.filePath("changed.wav");
        // Seven seconds, as long as the file that the table above expects to be held; a short one
        // would not be held even unchanged.
        SoundFixtures::writeTone(file, 7000, 8000);
        const auto sounds = std::make_shared<SoundsAhead>();
        sounds->decode({file});
        ChunkLoader::setSoundsAhead(sounds);
        // The length is the same and only the loudness halves, so the file's size gives no hint of
        // the change.
        SoundFixtures::writeTone(file, 7000, 4000);
        QFile changed(file);
        QVERIFY(changed.open(QIODevice::ReadWrite));
        // Set ten seconds ahead, so that the time differs even if both writes fall within one tick
        // of the file system's clock.
        QVERIFY(changed.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
        changed.close();
        QVERIFY(!sounds->holds(file, AudioDevice::sampleRate()));
        // The outdated copy would give 8000.
        QCOMPARE(peak(played(file, 100)), 4000);
    }
};

RUVANO_TEST(TestSoundsAhead)
#include "tst_soundsahead.moc"
