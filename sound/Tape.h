#pragma once
// The announcement tape: the route's announcement list, stepped by "送り" and "戻し" and
// spoken by the speech engine. One per run, owned at start; it holds no widget and
// says by its signals what the console's announcement group shows.
#include "sound/mdlQ_Tape.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class Clock;
class OptionSettings;
class QWidget;
class SpeechEngine;

namespace mdlQ_Tape {

class Tape : public QObject {
    Q_OBJECT
public:
    // settings: the sounds before an announcement and whether they are waited for, on
    // clock.
    Tape(const OptionSettings& settings, Clock& clock, QObject* parent = nullptr);
    ~Tape() override;

    // Speech on the system's synthesiser, or on the given engine (one that is not
    // available leaves the feature off).
    void InitSpeech();
    void InitSpeech(std::unique_ptr<SpeechEngine> engine);
    void LoadTape(const QString& folder, const QString& route);
    void TapeNext();
    void TapeBack();
    void SpeakEntry(std::int32_t position);
    std::int16_t GetSoundFlag(std::int32_t index) const;
    std::int16_t GetStepFlag(std::int32_t index) const;
    std::int32_t GetTapePosition() const { return m_position; }
    std::int32_t GetTapeCount() const { return m_count; }
    // How many entries are synthesised together when a list loads (as many as at each
    // step unless set; a ride video sets one per core).
    void SetPreparedOnLoad(std::int32_t entries) { m_preparedOnLoad = entries; }
    void StopSpeech();
    // The voice dialog over owner.
    void ShowSpeechDialog(QWidget* owner);
    bool SpeechAvailable() const { return m_speechAvailable; }
    // The engine made by InitSpeech, or nullptr while speech is unavailable.
    SpeechEngine* Engine() const { return m_engine.get(); }
    // Ends speech for good (the program's exit).
    void ReleaseSpeech();

signals:
    // InitSpeech found the speech engine usable or not: the group's caption, and the
    // group enabled or disabled.
    void speechAvailabilityChanged(bool available);
    // A loaded list can be spoken: the group and its buttons enabled.
    void listReady();
    // A list could not be loaded: the group disabled.
    void listRefused();
    // Entry position (1..count) is being spoken.
    void announcementStarted(int position, const QString& text);

private:
    // How many of the entries after the position are synthesised ahead: the next few
    // presses of "送り" start at once, and the cache holds far more than these.
    static constexpr std::int32_t PreparedAhead = 4;

    const TapeEntry* entryAt(std::int32_t index) const;
    QString soundForFlag(std::int16_t flag) const;
    void playBeforeAnnouncement(const QString& sound, const QString& channel);
    void prepareAhead(std::int32_t entries);

    const OptionSettings& m_settings;
    Clock& m_clock;
    std::vector<TapeEntry> m_entries;  // TapeEntries: entry n at index n - 1
    std::int32_t m_count = 0;          // TapeCount
    std::int32_t m_position = 0;       // TapePosition
    std::int32_t m_preparedOnLoad = PreparedAhead;
    bool m_speechAvailable = false;    // SpeechAvailable
    std::unique_ptr<SpeechEngine> m_engine;
};

} // namespace mdlQ_Tape
