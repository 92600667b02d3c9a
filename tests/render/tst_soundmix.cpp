#include "TestRegistry.h"
#include "render/SoundMix.h"
#include "sound/SoundFixtures.h"
#include "sound/mdlSndAPI.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int SamplesPerMs = 48;

// The loudest sample in [fromMs, toMs) of interleaved stereo samples.
int peak(const std::vector<std::int16_t>& samples, int fromMs, int toMs)
{
    int loudest = 0;
    for (std::size_t i = std::size_t(fromMs * SamplesPerMs * 2); i < std::size_t(toMs * SamplesPerMs * 2); ++i)
        loudest = std::max(loudest, std::abs(int(samples[i])));
    return loudest;
}

} // namespace

// The sound code's own channels playing into the mix: each sound from its moment on,
// sounds of different channels summed, a new sound on a channel cutting off the last.
class TestSoundMix : public QObject {
    Q_OBJECT
private slots:
    void mixesChannelsAtTheirMoments_data()
    {
        QTest::addColumn<QString>("secondChannel");
        QTest::addColumn<int>("peakBefore");   // loudest in the first 100 ms
        QTest::addColumn<int>("peakAfter");    // loudest from 100 ms to 300 ms (the first sound's end)
        QTest::newRow("another channel sounds together") << "S2" << 8000 << 12000;
        QTest::newRow("the same channel cuts off") << "S1" << 8000 << 4000;
    }
    void mixesChannelsAtTheirMoments()
    {
        QFETCH(QString, secondChannel);
        QTemporaryDir folder;
        const QString loud = folder.filePath(QStringLiteral("loud.wav"));
        const QString soft = folder.filePath(QStringLiteral("soft.wav"));
        SoundFixtures::writeTone(loud, 300, 8000);
        SoundFixtures::writeTone(soft, 300, 4000);
        QVERIFY(mdlSndAPI::AudioAvailable());
        std::int64_t now = 0;
        SoundMix mix([&now] { return now; });
        AudioDevice::setOutput(&mix);
        mdlSndAPI::PlaySoundFile(loud, QStringLiteral("S1"), 0, 0);
        const std::vector<std::int16_t> first = mix.mix(100 * SamplesPerMs);
        now = 100 * SamplesPerMs;
        mdlSndAPI::PlaySoundFile(soft, secondChannel, 0, 0);
        QVERIFY(mdlSndAPI::IsSoundPlaying(secondChannel));
        const std::vector<std::int16_t> second = mix.mix(400 * SamplesPerMs);
        now = 400 * SamplesPerMs;
        const bool playingAfterEnd = mdlSndAPI::IsSoundPlaying(secondChannel);
        mdlSndAPI::CloseAllSounds();
        AudioDevice::setOutput(nullptr);

        QTEST(peak(first, 0, 100), "peakBefore");
        QTEST(peak(second, 0, 200), "peakAfter");
        QCOMPARE(peak(second, 200, 300), 4000);   // the second sound alone
        QCOMPARE(peak(second, 300, 400), 0);
        QVERIFY(!playingAfterEnd);
        QCOMPARE(mix.starts(), (std::vector<std::int64_t>{0, 100 * SamplesPerMs}));
    }
};

RUVANO_TEST(TestSoundMix)
#include "tst_soundmix.moc"
