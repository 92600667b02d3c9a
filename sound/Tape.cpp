#include "sound/Tape.h"

#include "base/Clock.h"
#include "settings/OptionSettings.h"
#include "sound/SpeechEngine.h"
#include "routedata/TapeFile.h"
#include "sound/VoiceDialog.h"
#include "sound/mdlSndAPI.h"

#include <QStringList>

namespace mdlQ_Tape {

Tape::Tape(const OptionSettings& settings, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_clock(clock)
{
}

Tape::~Tape() = default;

void Tape::InitSpeech()
{
    InitSpeech(std::make_unique<SpeechEngine>());
}

void Tape::InitSpeech(std::unique_ptr<SpeechEngine> engine)
{
    m_engine.reset();
    m_speechAvailable = engine && engine->isAvailable();
    if (m_speechAvailable)
        m_engine = std::move(engine);
    emit speechAvailabilityChanged(m_speechAvailable);
}

void Tape::LoadTape(const QString& folder, const QString& route)
{
    TapeFile::Result read = TapeFile::read(TapeFile::pathFor(folder, route));
    if (read.outcome == TapeFile::Outcome::NotOpened) {
        emit listRefused();
        return;
    }
    m_entries = std::move(read.entries);
    m_count = read.count;
    m_position = read.position;
    if (read.outcome == TapeFile::Outcome::Malformed) {
        emit listRefused();
        return;
    }
    if (m_speechAvailable)
        emit listReady();
    m_position = 0;
    prepareAhead(m_preparedOnLoad);
}

void Tape::TapeNext()
{
    ++m_position;
    if (m_position > m_count) {
        m_position = m_count;
        return;
    }
    playBeforeAnnouncement(m_settings.announcementSoundFixed() ? m_settings.fixedAnnouncementSound()
                                                               : soundForFlag(GetSoundFlag(m_position)),
                           QStringLiteral("S3"));
    SpeakEntry(m_position);
    prepareAhead(PreparedAhead);
}

void Tape::TapeBack()
{
    --m_position;
    if (m_position < 1) {
        m_position = 1;
        return;
    }
    playBeforeAnnouncement(soundForFlag(GetSoundFlag(m_position)), QStringLiteral("S2"));
    SpeakEntry(m_position);
    prepareAhead(PreparedAhead);
}

// The engine's status after a request tells whether it failed; a failed request is
// then stopped so that nothing of it is left pending.
void Tape::SpeakEntry(std::int32_t position)
{
    const TapeEntry* entry = entryAt(position);
    if (!m_engine || !entry)
        return;
    m_engine->stop();
    m_engine->speak(entry->text);
    if (m_engine->hasFailed()) {
        m_engine->stop();
        return;
    }
    emit announcementStarted(position, entry->text);
}

std::int16_t Tape::GetSoundFlag(std::int32_t index) const
{
    const TapeEntry* entry = entryAt(index);
    return entry ? entry->soundFlag : 0;
}

std::int16_t Tape::GetStepFlag(std::int32_t index) const
{
    const TapeEntry* entry = entryAt(index);
    return entry ? entry->stepFlag : 0;
}

void Tape::StopSpeech()
{
    if (m_engine)
        m_engine->stop();
}

void Tape::ShowSpeechDialog(QWidget* owner)
{
    if (!m_engine)
        return;
    VoiceDialog dialog(*m_engine, owner);
    dialog.exec();
}

void Tape::ReleaseSpeech()
{
    m_engine.reset();
}

const TapeEntry* Tape::entryAt(std::int32_t index) const
{
    if (index < 1 || index > m_count || index > std::int32_t(m_entries.size()))
        return nullptr;
    return &m_entries[std::size_t(index - 1)];
}

// The pre-announcement sound of a sound flag: 1, 2, 3 give txtSelectSound(4), (5), (6).
QString Tape::soundForFlag(std::int16_t flag) const
{
    return m_settings.announcementSoundForFlag(flag);
}

void Tape::playBeforeAnnouncement(const QString& sound, const QString& channel)
{
    if (sound.isEmpty())
        return;
    mdlSndAPI::PlaySoundFile(sound, channel, m_settings.announcementSoundWaits() ? 1 : 0, 0, m_clock);
}

// The entries the next presses of "送り" speak (entries of them), then the one "戻し"
// goes back to, are synthesised in the background (after a route setting, during its
// lamp test) while the current one plays. What is already in the cache is not made
// again.
void Tape::prepareAhead(std::int32_t entries)
{
    if (!m_engine)
        return;
    QStringList texts;
    const auto add = [&](std::int32_t index) {
        if (const TapeEntry* entry = entryAt(index))
            texts << entry->text;
    };
    for (std::int32_t index = m_position + 1; index <= m_position + entries; ++index)
        add(index);
    add(m_position - 1);
    m_engine->prepare(texts);
}

} // namespace mdlQ_Tape
