// The four sound channels on SDL's dummy driver: skip rules, cut-off, overlap, waiting
// and the decoders for WAV, MP3 and MIDI.
#include "SoundFixtures.h"
#include "TestRegistry.h"

#include "sound/ChunkLoader.h"
#include "sound/mdlSndAPI.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace mdlSndAPI;

// Every test works on the sound files written once in initTestCase and starts with all channels
// closed, because cleanup runs after each test and each data row.
class ChannelsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The three-second tone that tests start first, long enough to be still playing when a second
    // request is checked.
    QString m_long;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_long = path("long.wav");
        SoundFixtures::writeTone(m_long, 3000);
        for (const char* name : {"short.wav", "upper.WAV", "mixed.Wav", "other.wav"})
            SoundFixtures::writeTone(path(name), 2000);
        SoundFixtures::writeTone(path(".hidden.wav"), 500);
        SoundFixtures::writeTone(path("tone.ogg"), 500);
        // The extension is a playable one but the content is not, so these two files get past any
        // check of the name and fail only when decoded.
        SoundFixtures::writeBytes(path("garbage.wav"), QByteArray(4096, '\x5a'));
        SoundFixtures::writeBytes(path("garbage.mid"), QByteArray(4096, '\x5a'));
        // A folder with a sound's extension, so that the name alone cannot tell it from a file.
        QDir(m_dir.path()).mkdir("folder.wav");
        SoundFixtures::writeMidiNote(path("note.mid"), 500);
    }

    void init() { SKIP_IN_CHILD_RUN(); }
    void cleanup() { CloseAllSounds(); }

    void skipRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("openAfter");  // "long", "self" or "" (closed)
        QTest::newRow("empty path") << "" << "long";
        QTest::newRow("missing file") << "nothing.wav" << "long";
        QTest::newRow("folder") << "folder.wav" << "long";
        QTest::newRow("hidden file") << ".hidden.wav" << "long";
        QTest::newRow(".ogg closes") << "tone.ogg" << "";
        QTest::newRow("undecodable .wav closes") << "garbage.wav" << "";
        QTest::newRow("undecodable .mid closes") << "garbage.mid" << "";
        QTest::newRow("same file again") << "long.wav" << "self";
        QTest::newRow(".wav") << "short.wav" << "self";
        QTest::newRow(".WAV") << "upper.WAV" << "self";
        QTest::newRow(".Wav") << "mixed.Wav" << "self";
    }

    // Starts the long tone on S1 and then asks for the row's file on the same channel. The request
    // is either ignored (the long tone goes on), closes the channel, or takes it over. For
    // example, nothing.wav leaves long.wav open, tone.ogg leaves nothing open, and short.wav
    // replaces it.
    void skipRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, openAfter);
        PlaySoundFile(m_long, "S1", 0, 0);
        QVERIFY(IsSoundPlaying("S1"));
        // An empty name must stay empty: path("") would give the temporary folder itself and test
        // the folder rule instead.
        const QString file = name.isEmpty() ? QString() : path(name);
        PlaySoundFile(file, "S1", 0, 0);
        const QString expected = openAfter == "long" ? m_long : openAfter == "self" ? file : QString();
        QCOMPARE(OpenSoundFile("S1"), expected);
        // A channel with an open file must also be playing here, which holds because the tones
        // last two or three seconds and the checks follow at once.
        QCOMPARE(IsSoundPlaying("S1"), !expected.isEmpty());
    }

    void sameChannelCutsOff()
    {
        PlaySoundFile(m_long, "S1", 0, 0);
        PlaySoundFile(path("short.wav"), "S1", 0, 0);
        QCOMPARE(OpenSoundFile("S1"), path("short.wav"));
        QVERIFY(IsSoundPlaying("S1"));
    }

    void twoChannelsTogether()
    {
        PlaySoundFile(m_long, "S1", 0, 0);
        PlaySoundFile(path("short.wav"), "S2", 0, 0);
        QVERIFY(IsSoundPlaying("S1"));
        QVERIFY(IsSoundPlaying("S2"));
        // Starting a sound on S2 must leave the file on S1 as it was, not merely keep some sound
        // playing there.
        QCOMPARE(OpenSoundFile("S1"), m_long);
    }

    void waitedRequestLastsTheSound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<int>("lastsAtLeastMs");
        // The bounds sit well below the sounds' lengths: they tell a request that
        // waited from one that returned at once, whatever the machine's load.
        QTest::newRow("wav, no pause") << "short.wav" << 0 << 1500;
        // The tone is 2000 ms and the pause 400 ms, so 1900 ms leaves ample room below their sum.
        QTest::newRow("wav, pause") << "short.wav" << 400 << 1900;
        QTest::newRow("mp3") << QString(RUVANO_TEST_DATA_DIR "/sound/tone.mp3") << 0 << 400;
        QTest::newRow("mid") << "note.mid" << 0 << 350;
    }

    void waitedRequestLastsTheSound()
    {
        QFETCH(QString, name);
        QFETCH(int, pauseMs);
        QFETCH(int, lastsAtLeastMs);
        // The MP3 comes from the test data with an absolute path; the other names are files in the
        // temporary folder.
        const QString file = QDir::isAbsolutePath(name) ? name : path(name);
        QElapsedTimer clock;
        clock.start();
        // The third argument asks to wait for the end. The pause is passed as a 16-bit number, so
        // a row's pause must not exceed 32767.
        PlaySoundFile(file, "S3", 1, std::int16_t(pauseMs));
        QVERIFY2(clock.elapsed() >= lastsAtLeastMs, qPrintable(QString::number(clock.elapsed())));
        // After a waited sound has ended the channel still names its file, although nothing plays:
        // open and playing are separate states.
        QCOMPARE(OpenSoundFile("S3"), file);
        QVERIFY(!IsSoundPlaying("S3"));
    }

    void unwaitedRequestReturnsWhilePlaying()
    {
        PlaySoundFile(path("note.mid"), "S4", 0, 0);
        // A MIDI request counts as playing as soon as the call returns, whether or not its
        // rendering has finished.
        QVERIFY(IsSoundPlaying("S4"));
        QCOMPARE(OpenSoundFile("S4"), path("note.mid"));
        PlaySoundFile(RUVANO_TEST_DATA_DIR "/sound/tone.mp3", "S2", 0, 0);
        QVERIFY(IsSoundPlaying("S2"));
    }

    // Replaces a MIDI sound straight after requesting it, and checks the channel both at once and
    // after the rendering has had its chance to report back.
    void midiCutOffWhileRendering()
    {
        PlaySoundFile(path("note.mid"), "S1", 0, 0);
        PlaySoundFile(path("short.wav"), "S1", 0, 0);
        QCOMPARE(OpenSoundFile("S1"), path("short.wav"));
        // The finished rendering of the MIDI file must not take the channel back.
        QVERIFY(ChunkLoader::waitForWorkers(60000));
        // Delivers what the workers have queued for this thread. Without it the last check could
        // pass merely because a late result had not arrived yet.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(OpenSoundFile("S1"), path("short.wav"));
    }

    void closeAllClosesEveryChannel()
    {
        PlaySoundFile(m_long, "S1", 0, 0);
        PlaySoundFile(path("other.wav"), "S4", 0, 0);
        CloseAllSounds();
        // S2 and S3 were never used in this test, so closing and asking about idle channels is
        // covered too.
        for (const char* channel : {"S1", "S2", "S3", "S4"}) {
            QVERIFY(OpenSoundFile(channel).isEmpty());
            QVERIFY(!IsSoundPlaying(channel));
        }
    }

    // A name outside S1 to S4 is accepted without an error, but nothing is opened or played for
    // it.
    void unknownChannelPlaysNothing()
    {
        PlaySoundFile(path("short.wav"), "S5", 0, 0);
        QVERIFY(OpenSoundFile("S5").isEmpty());
        QVERIFY(!IsSoundPlaying("S5"));
    }
};

RUVANO_TEST(ChannelsTest)
#include "tst_channels.moc"
