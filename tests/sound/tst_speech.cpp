// The speech engine on the real Open JTalk synthesiser and SDL's dummy driver.
#include "SoundFixtures.h"
#include "TestRegistry.h"

#include "sound/WavImage.h"
#include "sound/AudioDevice.h"
#include "sound/SpeechEngine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <SDL_mixer.h>

namespace {

// An upper bound for a slow machine, not an expected duration: the waits below end as soon as
// their condition holds.
constexpr int SynthesisTimeoutMs = 60000;

// The longer text, used where the length of the audio is measured or where synthesis should take a
// while.
const QString Sentence = QStringLiteral("次は、市役所前です。お降りの方はボタンでお知らせください。");
const QString Short = QStringLiteral("発車します。");

// Seconds of audio in a WAVE file written by the synthesiser.
double wavSeconds(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file counts as zero seconds, which fails the lower bound in
    // synthesisOfASentence.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return WavImage::durationSeconds(file.readAll());
}

// Asks the mixer itself, so that the tests can hold the engine's own account of speaking against
// what the channel does.
bool speechChannelPlaying()
{
    return Mix_Playing(AudioDevice::SpeechChannel) != 0;
}

} // namespace

class SpeechTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The synthesiser, dictionary and voice keep their default paths, while settings and cache go
    // to the temporary folder, away from the user's own. All tests share this folder, so a voice
    // saved by one test is loaded by engines made in later ones.
    SpeechPaths paths() const
    {
        SpeechPaths paths;
        paths.voiceSettingsFile = m_dir.filePath("voice.ini");
        paths.cacheRoot = m_dir.filePath("cache");
        return paths;
    }

    // A stand-in synthesiser that misbehaves on its first run and then hands over to
    // the real one.
    QString misbehavingProgram(const QString& name, const QString& misbehaviour)
    {
        const QString path = m_dir.filePath(name + ".sh");
        // The script leaves a marker file beside itself before it misbehaves, so even a run that
        // is killed counts as used. The next run finds the marker, skips the misbehaviour and
        // becomes open_jtalk with the same arguments.
        SoundFixtures::writeBytes(path, QString("#!/bin/sh\n"
                                                "marker=\"$0.used\"\n"
                                                "if [ ! -e \"$marker\" ]; then : > \"$marker\"; %1; fi\n"
                                                "exec open_jtalk \"$@\"\n")
                                            .arg(misbehaviour)
                                            .toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    void init() { SKIP_IN_CHILD_RUN(); }

    void synthesisOfASentence()
    {
        QVERIFY(AudioDevice::ensureOpen());
        SpeechEngine engine(paths());
        QVERIFY(engine.isAvailable());
        QSignalSpy started(&engine, &SpeechEngine::speechStarted);
        engine.speak(Sentence);
        // The engine already counts as speaking while the synthesis is pending; speechStarted
        // comes only when the audio begins.
        QVERIFY(engine.isSpeaking());
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, SynthesisTimeoutMs);
        QVERIFY(speechChannelPlaying());
        const double seconds = wavSeconds(engine.preparedFile(Sentence));
        QVERIFY2(seconds > 1.0 && seconds < 10.0, qPrintable(QString::number(seconds)));
    }

    void stopCutsSpeech()
    {
        SpeechEngine engine(paths());
        QSignalSpy started(&engine, &SpeechEngine::speechStarted);
        engine.speak(Sentence);
        // Waits for the audio to begin, so that stop cuts a sound that is playing;
        // stopCancelsAPendingSynthesis covers the earlier moment.
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, SynthesisTimeoutMs);
        engine.stop();
        QVERIFY(!engine.isSpeaking());
        QVERIFY(!speechChannelPlaying());
        QVERIFY(engine.speakingText().isEmpty());
    }

    void missingParts_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("synthesiser") << "program";
        QTest::newRow("dictionary") << "dictionary";
        QTest::newRow("voice") << "voice";
    }

    void missingParts()
    {
        QFETCH(QString, part);
        SpeechPaths missing = paths();
        const QString nowhere = m_dir.filePath("nowhere");
        (part == "program" ? missing.program : part == "dictionary" ? missing.dictionary : missing.voice) = nowhere;
        SpeechEngine engine(missing);
        QVERIFY(!engine.isAvailable());
        engine.speak(Short);
        // The failure is known when speak returns, with no waiting and no synthesis counted.
        QVERIFY(!engine.isSpeaking());
        QVERIFY(engine.hasFailed());
        QCOMPARE(engine.synthesisCount(), 0);
    }

    void preparedTextStartsAtOnce()
    {
        SpeechEngine engine(paths());
        engine.prepare({Short, Sentence, Short});
        QVERIFY(engine.isPreparing());
        QTRY_VERIFY_WITH_TIMEOUT(!engine.isPreparing(), SynthesisTimeoutMs);
        // Three texts were given but Short appears twice, so only two are synthesised.
        QCOMPARE(engine.synthesisCount(), 2);
        engine.speak(Sentence);
        // No events are processed between speak and this check, so a prepared text has to start
        // within the call itself.
        QVERIFY(speechChannelPlaying());
        QCOMPARE(engine.speakingText(), Sentence);
        // Still two: speaking a prepared text reuses its file.
        QCOMPARE(engine.synthesisCount(), 2);
    }

    void stopCancelsAPendingSynthesis()
    {
        SpeechEngine engine(paths());
        QSignalSpy started(&engine, &SpeechEngine::speechStarted);
        engine.speak(Short);
        engine.stop();
        // Stopping drops the speech but not the synthesis, whose result is kept as prepared.
        // Waiting for it gives a late result the chance to start the sound wrongly before the
        // count is checked.
        QTRY_VERIFY_WITH_TIMEOUT(engine.isPrepared(Short), SynthesisTimeoutMs);
        QCOMPARE(started.count(), 0);
        QVERIFY(!speechChannelPlaying());
    }

    void newSpeakReplacesAPendingOne()
    {
        SpeechEngine engine(paths());
        QSignalSpy started(&engine, &SpeechEngine::speechStarted);
        engine.speak(Short);
        engine.speak(Sentence);
        // Both texts end up prepared, the replaced one as well. Only when both are there does a
        // count of one show that Short never started.
        QTRY_VERIFY_WITH_TIMEOUT(engine.isPrepared(Short) && engine.isPrepared(Sentence), SynthesisTimeoutMs);
        QCOMPARE(started.count(), 1);
        QCOMPARE(engine.speakingText(), Sentence);
    }

    void misbehavingSynthesiserRecovers_data()
    {
        QTest::addColumn<QString>("misbehaviour");
        // With exec the sleep takes the place of the shell, so it is the engine's own child
        // process that hangs, far beyond the 1500 ms allowed below.
        QTest::newRow("hangs") << "exec sleep 60";
        QTest::newRow("dies") << "kill -9 $$";
        QTest::newRow("fails") << "exit 3";
    }

    void misbehavingSynthesiserRecovers()
    {
        QFETCH(QString, misbehaviour);
        SpeechPaths stand_in = paths();
        stand_in.program = misbehavingProgram(QString(QTest::currentDataTag()), misbehaviour);
        SpeechEngine engine(stand_in);
        // Short enough to end the hanging run soon, but it also applies to the second run, in
        // which the real synthesiser must finish Short in time.
        engine.setTimeoutMs(1500);
        QSignalSpy started(&engine, &SpeechEngine::speechStarted);
        engine.speak(Short);
        QTRY_VERIFY_WITH_TIMEOUT(engine.hasFailed(), SynthesisTimeoutMs);
        QVERIFY(!engine.isSpeaking());
        // The same engine is asked again: a failure must neither block later requests nor be
        // remembered against the text, and a success clears it.
        engine.speak(Short);
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, SynthesisTimeoutMs);
        QVERIFY(!engine.hasFailed());
    }

    void voiceSettingsShapeTheSpeech()
    {
        SpeechEngine engine(paths());
        engine.prepare({Sentence});
        QTRY_VERIFY_WITH_TIMEOUT(engine.isPrepared(Sentence), SynthesisTimeoutMs);
        const double normal = wavSeconds(engine.preparedFile(Sentence));
        VoiceSettings fast;
        fast.speed = 1.5;
        engine.setVoice(fast);
        // A new voice makes the audio prepared with the old one invalid at once. The engine then
        // synthesises the text again by itself; the test does not call prepare a second time.
        QVERIFY(!engine.isPrepared(Sentence));
        QTRY_VERIFY_WITH_TIMEOUT(engine.isPrepared(Sentence), SynthesisTimeoutMs);
        const double quick = wavSeconds(engine.preparedFile(Sentence));
        // At speed 1.5 the audio should take about 1 / 1.5 = 0.67 of the time, so 6 seconds become
        // about 4, and the bound of 0.8 (4.8 seconds) leaves a margin.
        QVERIFY2(quick < normal * 0.8, qPrintable(QString("%1 %2").arg(quick).arg(normal)));
        // A second engine on the same paths loads the voice, which shows that setVoice saved it.
        // The file stays fast from here on, so a test added after this one would start with that
        // voice.
        QCOMPARE(SpeechEngine(paths()).voice(), fast);
    }
};

RUVANO_TEST(SpeechTest)
#include "tst_speech.moc"
