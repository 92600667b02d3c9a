#pragma once
// The speech engine of the announcements, on the Open JTalk synthesiser. speak() returns
// at once and the audio goes on; texts prepared ahead of time start without a new
// synthesis. Synthesis runs in separate processes, never on the user-interface thread.
#include "sound/SpeechCache.h"
#include "sound/SpeechPlayback.h"
#include "sound/VoiceSettings.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <deque>

class SynthesisJob;

// Where the synthesiser, its dictionary and voice, and the voice settings are.
struct SpeechPaths {
    QString program = QStringLiteral("open_jtalk");  // a name searched on PATH, or a path
    QString dictionary = QStringLiteral("/var/lib/mecab/dic/open-jtalk/naist-jdic");
    QString voice = QStringLiteral(
        "/usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice");
    QString voiceSettingsFile = VoiceSettings::defaultFilePath();
    QString cacheRoot = SpeechCache::defaultRoot();   // below which this run's folder goes
    qint64 cacheLimitBytes = SpeechCache::DefaultLimitBytes;
};

class SpeechEngine : public QObject {
    Q_OBJECT
public:
    using Paths = SpeechPaths;

    explicit SpeechEngine(Paths paths = Paths(), QObject* parent = nullptr);
    ~SpeechEngine() override;

    // False when the synthesiser, its dictionary or its voice is missing.
    bool isAvailable() const;

    // Cuts off what is spoken and speaks text (with the given voice, or the kept one).
    void speak(const QString& text);
    void speak(const QString& text, const VoiceSettings& voice);
    void stop();
    // Speaking, or waiting for the synthesis of the text to speak.
    bool isSpeaking() const;
    // The last request could not be carried out (the synthesiser failed or hung).
    bool hasFailed() const;
    // The text to speak is still being synthesised.
    bool awaitsSynthesis() const { return !m_wanted.isEmpty(); }
    // The text being spoken or waited for; empty when silent.
    QString speakingText() const;

    // Synthesises these texts in the background, a few at a time, replacing what was
    // still waiting from an earlier call.
    void prepare(const QStringList& texts);
    bool isPrepared(const QString& text) const;
    // The synthesised WAVE file of a prepared text with the kept voice, else empty.
    QString preparedFile(const QString& text) const;
    bool isPreparing() const;

    const VoiceSettings& voice() const { return m_voice; }
    // Keeps the voice in its file and prepares the texts again with it.
    void setVoice(const VoiceSettings& voice);

    // A synthesis that takes longer is killed.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // Syntheses run at once (three unless set), the others wait for their turn.
    void setParallelJobs(int count) { m_parallelJobs = std::max(1, count); }
    // Synthesis processes started so far.
    int synthesisCount() const { return m_startedCount; }

signals:
    // The audio of a requested text has started.
    void speechStarted();

private:
    struct Pending {
        QString key;
        QString text;
        VoiceSettings voice;
    };

    static QString keyFor(const QString& text, const VoiceSettings& voice);
    void startJob(const Pending& pending);
    void startQueued();
    void onJobFinished(SynthesisJob* job, const QString& key, bool ok);
    void playCached(const QString& key);
    void dropQueued(const QString& key);

    Paths m_paths;
    QString m_program;
    VoiceSettings m_voice;
    SpeechCache m_cache;                   // key -> synthesised WAVE file
    SpeechPlayback m_playback;
    QHash<QString, SynthesisJob*> m_jobs;  // key -> running synthesis
    std::deque<Pending> m_queue;
    QStringList m_preparedTexts;
    QString m_wanted;                      // key to speak once its synthesis is done
    QString m_speakingText;
    bool m_failed = false;
    int m_timeoutMs = 10000;
    int m_parallelJobs = 3;
    int m_startedCount = 0;
    int m_fileCounter = 0;
};
