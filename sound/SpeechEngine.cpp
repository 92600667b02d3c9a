/*
 * Turns texts into WAVE files through synthesis jobs, keeps the files in a cache and plays them
 * from there. Both speak() and prepare() reach startJob(), the first directly and the second
 * through a queue; onJobFinished() moves the file into the cache, plays it if its key is still the
 * wanted one and then refills the free places from the queue. Cache, jobs and queue share one key
 * made of voice and text, which keeps the same synthesis from running twice.
 */
#include "sound/SpeechEngine.h"

#include "sound/AudioDevice.h"
#include "sound/SynthesisJob.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString resolveProgram(const QString& program)
{
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(program).isExecutable() ? program : QString();
    return QStandardPaths::findExecutable(program);
}

} // namespace

SpeechEngine::SpeechEngine(Paths paths, QObject* parent)
    : QObject(parent)
    , m_paths(std::move(paths))
    , m_program(resolveProgram(m_paths.program))
    , m_voice(VoiceSettings::load(m_paths.voiceSettingsFile))
    , m_cache(m_paths.cacheRoot, m_paths.cacheLimitBytes)
{
}

SpeechEngine::~SpeechEngine()
{
    m_queue.clear();
    // Deleted here and not left to QObject, whose destructor would run only after m_cache has
    // removed the folder the jobs write to.
    qDeleteAll(m_jobs);
    m_jobs.clear();
}

bool SpeechEngine::isAvailable() const
{
    return !m_program.isEmpty() && QFileInfo(m_paths.dictionary).isDir()
           && QFileInfo(m_paths.voice).isFile() && m_cache.isValid();
}

// The voice is part of the key, so a text spoken with another voice is a separate entry.
QString SpeechEngine::keyFor(const QString& text, const VoiceSettings& voice)
{
    return voice.key() + QLatin1Char('\n') + text;
}

void SpeechEngine::speak(const QString& text)
{
    speak(text, m_voice);
}

void SpeechEngine::speak(const QString& text, const VoiceSettings& voice)
{
    // Resets the wanted key and the failure flag, but leaves a running synthesis alone; its file
    // still reaches the cache.
    stop();
    if (text.trimmed().isEmpty())
        return;
    const QString key = keyFor(text, voice);
    m_speakingText = text;
    // Looked up before isAvailable(), so a cached text can be spoken even if the synthesiser has
    // since gone.
    if (m_cache.contains(key)) {
        playCached(key);
        return;
    }
    if (!isAvailable()) {
        m_failed = true;
        return;
    }
    m_wanted = key;
    // A synthesis already running for this key is simply awaited. A queued one is taken out and
    // started at once, without regard to m_parallelJobs, so that speech does not wait behind
    // prepared texts.
    if (!m_jobs.contains(key)) {
        dropQueued(key);
        startJob({key, text, voice});
    }
}

void SpeechEngine::stop()
{
    m_wanted.clear();
    m_speakingText.clear();
    m_failed = false;
    m_playback.stop();
}

bool SpeechEngine::isSpeaking() const
{
    return !m_wanted.isEmpty() || m_playback.isPlaying();
}

bool SpeechEngine::hasFailed() const
{
    return m_failed;
}

QString SpeechEngine::speakingText() const
{
    return isSpeaking() ? m_speakingText : QString();
}

void SpeechEngine::prepare(const QStringList& texts)
{
    m_preparedTexts = texts;
    m_preparedTexts.removeDuplicates();
    // Only waiting texts are dropped; jobs already running go on and their results are kept.
    m_queue.clear();
    if (!isAvailable())
        return;
    for (const QString& text : std::as_const(m_preparedTexts)) {
        const QString key = keyFor(text, m_voice);
        if (!text.trimmed().isEmpty() && !m_cache.contains(key) && !m_jobs.contains(key))
            m_queue.push_back({key, text, m_voice});
    }
    startQueued();
}

bool SpeechEngine::isPrepared(const QString& text) const
{
    return m_cache.contains(keyFor(text, m_voice));
}

QString SpeechEngine::preparedFile(const QString& text) const
{
    return m_cache.file(keyFor(text, m_voice));
}

bool SpeechEngine::isPreparing() const
{
    return !m_queue.empty() || !m_jobs.isEmpty();
}

void SpeechEngine::setVoice(const VoiceSettings& voice)
{
    m_voice = voice;
    m_voice.save(m_paths.voiceSettingsFile);
    prepare(m_preparedTexts);
}

void SpeechEngine::startJob(const Pending& pending)
{
    // The counter gives each job its own file names, so jobs running side by side never share one.
    const QString stem = m_cache.folder() + QLatin1Char('/') + QString::number(++m_fileCounter);
    SynthesisJob::Request request;
    request.program = m_program;
    request.arguments = QStringList{QStringLiteral("-x"), m_paths.dictionary, QStringLiteral("-m"), m_paths.voice}
                        + pending.voice.arguments();
    request.text = pending.text;
    request.textFile = stem + QStringLiteral(".txt");
    request.wavFile = stem + QStringLiteral(".wav");
    request.timeoutMs = m_timeoutMs;
    auto* job = new SynthesisJob(std::move(request), this);
    m_jobs.insert(pending.key, job);
    const QString key = pending.key;
    // Queued, so the handler runs from the event loop and never inside start(), even if the job
    // fails right away.
    connect(job, &SynthesisJob::finished, this,
            [this, job, key](bool ok) { onJobFinished(job, key, ok); }, Qt::QueuedConnection);
    ++m_startedCount;
    job->start();
}

void SpeechEngine::startQueued()
{
    // Jobs started by speak() count too: with a limit of three and four running, two must finish
    // before the next queued text starts.
    while (!m_queue.empty() && m_jobs.size() < m_parallelJobs) {
        const Pending next = m_queue.front();
        m_queue.pop_front();
        if (!m_cache.contains(next.key) && !m_jobs.contains(next.key))
            startJob(next);
    }
}

void SpeechEngine::onJobFinished(SynthesisJob* job, const QString& key, bool ok)
{
    if (m_jobs.value(key) == job)
        m_jobs.remove(key);
    QFile::remove(job->request().textFile);
    // On success the cache takes over the WAVE file and deletes it later; on failure it is deleted
    // here.
    if (ok)
        m_cache.insert(key, job->request().wavFile);
    else
        QFile::remove(job->request().wavFile);
    job->deleteLater();
    // A later speak() or stop() has changed m_wanted, in which case the result is cached but not
    // played.
    if (m_wanted == key) {
        m_wanted.clear();
        if (ok)
            playCached(key);
        else
            m_failed = true;
    }
    startQueued();
}

void SpeechEngine::playCached(const QString& key)
{
    // use() marks the entry as the most recently used, which protects it longest when the cache
    // shrinks.
    m_playback.play(m_cache.use(key), [this, key](bool started) {
        if (started) {
            emit speechStarted();
            return;
        }
        // Without a device speech is silent; otherwise the file is broken or too large
        // and is made again next time.
        if (AudioDevice::ensureOpen())
            m_cache.remove(key);
        m_failed = true;
    });
}

void SpeechEngine::dropQueued(const QString& key)
{
    std::erase_if(m_queue, [&key](const Pending& pending) { return pending.key == key; });
}
