// Announcement latency: the time from "送り" (TapeNext) to the announcement's first audio
// frame in the mixer, with the synthesis cache warm and cold, the first "送り" after a
// route setting (whose lamp test lasts 3 s) against a warm one beside it, and the
// synthesis rate of a whole route's announcements.
//
// A post-mix callback sees the first mixing pass in which the speech channel plays:
// that pass is the one that hands the announcement's first frames to the mixer. The
// limit beside the warm case, alternating with it: the same synthesised file loaded and
// played on the speech channel directly.
#include "BenchRatio.h"

#include "base/Clock.h"
#include "base/Cp932.h"
#include "base/Wait.h"
#include "settings/OptionSettings.h"
#include "sound/WavImage.h"
#include "sound/AudioDevice.h"
#include "sound/SpeechEngine.h"
#include "routedata/TapeFile.h"
#include "sound/Tape.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <SDL_mixer.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int TimeoutMs = 60000;
constexpr double TargetRatio = 1.5;
constexpr int ColdRuns = 3;
constexpr int RouteSettingRuns = 5;
constexpr int LampTestMs = 3000;

std::atomic<bool> armed{false};
std::atomic<SteadyClock::rep> heardAt{0};

// Runs on the audio thread, which holds the mixer's lock here.
void watchOutput(void*, Uint8*, int)
{
    if (armed.load() && Mix_Playing(AudioDevice::SpeechChannel) != 0) {
        heardAt.store(SteadyClock::now().time_since_epoch().count());
        armed.store(false);
    }
}

// Seconds of audio in a WAVE file from the synthesiser.
double wavSeconds(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return WavImage::durationSeconds(file.readAll());
}

// Milliseconds from start() to the first frame on the speech channel, or -1.
template <class Start>
double timeToFirstFrame(Start start)
{
    heardAt.store(0);
    armed.store(true);
    const SteadyClock::time_point started = SteadyClock::now();
    start();
    QElapsedTimer guard;
    guard.start();
    Wait::until([&] { return heardAt.load() != 0 || guard.elapsed() > TimeoutMs; }, 1);
    armed.store(false);
    if (heardAt.load() == 0)
        return -1;
    return std::chrono::duration<double, std::milli>(SteadyClock::duration(heardAt.load()) - started.time_since_epoch())
        .count();
}

double timeNext(mdlQ_Tape::Tape& tape)
{
    return timeToFirstFrame([&tape] { tape.TapeNext(); });
}

// The limit: the synthesised file of text played on the speech channel by hand.
double timePlainPlay(const QString& file)
{
    if (!QFileInfo::exists(file))
        return -1;
    Mix_Chunk* chunk = nullptr;
    const double ms = timeToFirstFrame([&] {
        chunk = AudioDevice::loadChunk(file);
        if (chunk)
            Mix_PlayChannel(AudioDevice::SpeechChannel, chunk, 0);
    });
    Mix_HaltChannel(AudioDevice::SpeechChannel);
    Mix_FreeChunk(chunk);
    return ms;
}


QStringList readTexts(const QString& path)
{
    QStringList texts;
    for (const TapeEntry& entry : TapeFile::read(path).entries)
        texts << entry.text;
    return texts;
}

// The sample route's announcements, or ten sentences of our own when it is missing.
QString routeFile(QTemporaryDir& dir, QString& folder, QString& route)
{
    const QString sample = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/12tp.csv");
    if (QFileInfo::exists(sample)) {
        folder = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/");
        route = QStringLiteral("12");
        return sample;
    }
    const QStringList own = {
        "ご乗車ありがとうございます。", "次は、駅前です。", "次は、市役所前です。お降りの方はお知らせください。",
        "整理券をお取りください。", "次は、中央病院です。", "走行中は席をお立ちにならないようお願いいたします。",
        "次は、本町一丁目です。", "両替は停車中にお願いいたします。", "次は、終点、車庫前です。",
        "本日もご利用ありがとうございました。"};
    QByteArray bytes;
    for (const QString& text : own)
        bytes += Cp932::fromUnicode(text + ",0,0") + "\r\n";
    folder = dir.path() + '/';
    route = QStringLiteral("1");
    QFile file(folder + "1tp.csv");
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return file.fileName();
}

std::unique_ptr<SpeechEngine> makeEngine(const QTemporaryDir& dir)
{
    SpeechPaths paths;
    paths.voiceSettingsFile = dir.filePath("voice.ini");
    return std::make_unique<SpeechEngine>(paths);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString folder, route;
    const QStringList texts = readTexts(routeFile(dir, folder, route));
    if (!AudioDevice::ensureOpen() || texts.isEmpty() || !makeEngine(dir)->isAvailable()) {
        std::printf("tape_latency: no audio device, announcements or synthesiser; nothing measured\n");
        return 1;
    }
    Mix_SetPostMix(watchOutput, nullptr);
    OptionSettings settings;
    Clock realTime;
    mdlQ_Tape::Tape tape(settings, realTime);

    std::vector<double> cold;
    for (int run = 0; run < ColdRuns; ++run) {
        tape.InitSpeech(makeEngine(dir));
        tape.LoadTape(folder, route);
        cold.push_back(timeNext(tape));
        tape.ReleaseSpeech();
    }

    // A route setting loads the list, then the lamp test holds the console for 3 s; the
    // first "送り" follows it. Beside it, a warm "送り" of the same run once the list's
    // next entries are ready.
    std::vector<double> first, warmBeside;
    for (int run = 0; run < RouteSettingRuns; ++run) {
        tape.InitSpeech(makeEngine(dir));
        tape.LoadTape(folder, route);
        Wait::pause(realTime, LampTestMs);
        first.push_back(timeNext(tape));
        Wait::until([&] { return !tape.Engine()->isPreparing(); }, 5);
        tape.StopSpeech();
        warmBeside.push_back(timeNext(tape));
        tape.ReleaseSpeech();
    }

    tape.InitSpeech(makeEngine(dir));
    SpeechEngine& engine = *tape.Engine();
    QElapsedTimer wall;
    wall.start();
    engine.prepare(texts);
    Wait::until([&] { return !engine.isPreparing(); }, 5);
    const double wallSeconds = wall.elapsed() / 1000.0;
    double audioSeconds = 0;
    for (const QString& text : texts)
        audioSeconds += wavSeconds(engine.preparedFile(text));

    tape.LoadTape(folder, route);
    Wait::until([&] { return !engine.isPreparing(); }, 5);
    qsizetype next = 0;
    const Bench::Series warm = Bench::alternate(
        int(texts.size()),
        [&tape] {
            const double ms = timeNext(tape);
            tape.StopSpeech();
            Wait::until([&tape] { return !tape.Engine()->isPreparing(); }, 5);
            return ms;
        },
        [&] { return timePlainPlay(engine.preparedFile(texts[next++])); });
    tape.ReleaseSpeech();

    std::printf("announcements: %lld (route %s), audio driver %s\n", static_cast<long long>(texts.size()),
                qPrintable(route), SDL_GetCurrentAudioDriver());
    std::printf("cold TapeNext -> first frame (right after LoadTape, no lamp test): median %.1f ms over %d runs "
                "(no target; reported)\n",
                Bench::statsOf(cold).median, ColdRuns);
    std::printf("synthesis rate: %.1f s of audio in %.1f s wall = %.1f x real time (no target; reported)\n",
                audioSeconds, wallSeconds, wallSeconds > 0 ? audioSeconds / wallSeconds : 0.0);
    const Bench::Stats firstStats = Bench::statsOf(first);
    const Bench::Stats besideStats = Bench::statsOf(warmBeside);
    Bench::reportRatio("first TapeNext after a route setting -> first frame",
                       "first TapeNext", firstStats, "warm TapeNext beside it", besideStats,
                       firstStats.median / besideStats.median, TargetRatio);
    const Bench::Stats work = Bench::statsOf(warm.work);
    const Bench::Stats limit = Bench::statsOf(warm.limit);
    Bench::reportRatio("warm TapeNext -> first frame", "TapeNext", work, "same file played on the channel", limit,
                       work.median / limit.median, TargetRatio);
    return 0;
}
