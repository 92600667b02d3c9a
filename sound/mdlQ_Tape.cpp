/*
 * Steps through a route's list of announcements and has them spoken, with the list, the current
 * position, the form's controls and the speech engine held in one module-wide state. InitSpeech
 * has to come before LoadTape, which enables the buttons and prepares the texts only when an
 * engine was accepted. TapeNext and TapeBack then move the 1-based position, play the sound chosen
 * for the entry and pass its text to the engine through SpeakEntry. Without an engine the position
 * still moves and the sounds are still requested, but nothing is spoken.
 */
#include "sound/mdlQ_Tape.h"

#include "companion/LVP4Res.h"
#include "settings/OptionSettings.h"
#include "sound/SpeechEngine.h"
#include "routedata/TapeFile.h"
#include "sound/VoiceDialog.h"
#include "sound/mdlSndAPI.h"

#include <QGroupBox>
#include <QPushButton>
#include <vector>

namespace mdlQ_Tape {

namespace {

struct Tape {
    Controls controls;
    std::vector<TapeEntry> entries;  // TapeEntries: entry n at index n - 1
    std::int32_t count = 0;          // TapeCount
    // Counts from 1; a successful load sets it to 0, so the first TapeNext lands on entry 1.
    std::int32_t position = 0;       // TapePosition
    bool speechAvailable = false;    // SpeechAvailable
    // Null until InitSpeech accepts an engine and again after ReleaseSpeech, so it is tested
    // before each use here.
    std::unique_ptr<SpeechEngine> engine;
};

// The module's tape and engine.
Tape tape;

void setGroup(bool enabled)
{
    if (tape.controls.grpQ_Tape)
        tape.controls.grpQ_Tape->setEnabled(enabled);
}

void enableButtons()
{
    for (QPushButton* button : {tape.controls.cmdTapeNext, tape.controls.cmdTapeBack,
                                tape.controls.cmdTapeStop, tape.controls.cmdTapeSet})
        if (button)
            button->setEnabled(true);
}

void setCaption(const QString& caption)
{
    if (tape.controls.grpQ_Tape)
        tape.controls.grpQ_Tape->setTitle(caption);
}

const TapeEntry* entryAt(std::int32_t index)
{
    // The count is stored apart from the entries, so both limit the index: with a count of 5 but
    // three entries, index 4 gives null instead of a read past the end.
    if (index < 1 || index > tape.count || index > std::int32_t(tape.entries.size()))
        return nullptr;
    return &tape.entries[std::size_t(index - 1)];
}

// The pre-announcement sound of a sound flag: 1, 2, 3 give txtSelectSound(4), (5), (6).
QString soundForFlag(std::int16_t flag)
{
    return tape.controls.settings ? tape.controls.settings->announcementSoundForFlag(flag) : QString();
}

void playBeforeAnnouncement(const QString& sound, const QString& channel)
{
    if (sound.isEmpty())
        return;
    // With the wait set, the call returns only after the sound has ended, so the speech that
    // follows does not overlap it.
    const bool wait = tape.controls.settings && tape.controls.settings->announcementSoundWaits();
    if (tape.controls.clock)
        mdlSndAPI::PlaySoundFile(sound, channel, wait ? 1 : 0, 0, *tape.controls.clock);
    else
        mdlSndAPI::PlaySoundFile(sound, channel, wait ? 1 : 0, 0);
}

QStringList entryTexts()
{
    QStringList texts;
    for (const TapeEntry& entry : tape.entries)
        texts << entry.text;
    return texts;
}

} // namespace

void InitSpeech(const Controls& controls)
{
    InitSpeech(controls, std::make_unique<SpeechEngine>());
}

// Takes ownership of the engine; one that is null or not available is dropped on return, and the
// module then runs without speech.
void InitSpeech(const Controls& controls, std::unique_ptr<SpeechEngine> engine)
{
    tape.controls = controls;
    // The previous engine is destroyed before the new one is judged, so pointers obtained from
    // Engine() earlier are no longer valid.
    tape.engine.reset();
    if (engine && engine->isAvailable()) {
        tape.engine = std::move(engine);
        setGroup(true);
        setCaption(QStringLiteral("音合使用可"));
        tape.speechAvailable = true;
        return;
    }
    tape.speechAvailable = false;
    setCaption(QStringLiteral("音合使用不可"));
    setGroup(false);
}

void LoadTape(const QString& folder, const QString& route)
{
    TapeFile::Result read = TapeFile::read(TapeFile::pathFor(folder, route));
    // A file that cannot be opened leaves the previous entries, count and position in place and
    // only disables the group.
    if (read.outcome == TapeFile::Outcome::NotOpened) {
        setGroup(false);
        return;
    }
    tape.entries = std::move(read.entries);
    tape.count = read.count;
    tape.position = read.position;
    // A malformed file has already replaced the list with whatever was read, including the
    // position, but its texts are not prepared.
    if (read.outcome == TapeFile::Outcome::Malformed) {
        setGroup(false);
        return;
    }
    if (tape.speechAvailable) {
        setGroup(true);
        enableButtons();
    }
    // The position read from the file is discarded here, so a good list starts ahead of its first
    // entry.
    tape.position = 0;
    if (tape.engine)
        tape.engine->prepare(entryTexts());
}

void TapeNext()
{
    ++tape.position;
    // At entry 5 of 5 the position becomes 6, is put back to 5, and the call ends without sound or
    // speech.
    if (tape.position > tape.count) {
        tape.position = tape.count;
        return;
    }
    // A fixed sound from the settings overrides the entry's own sound flag; this applies to
    // forward steps only.
    const bool fixedSound = tape.controls.settings && tape.controls.settings->announcementSoundFixed();
    playBeforeAnnouncement(fixedSound ? tape.controls.settings->fixedAnnouncementSound()
                                      : soundForFlag(GetSoundFlag(tape.position)),
                           QStringLiteral("S3"));
    SpeakEntry(tape.position);
}

void TapeBack()
{
    --tape.position;
    // Stepping back from entry 1 gives 0, which is put back to 1 without repeating the entry.
    if (tape.position < 1) {
        tape.position = 1;
        return;
    }
    playBeforeAnnouncement(soundForFlag(GetSoundFlag(tape.position)), QStringLiteral("S2"));
    SpeakEntry(tape.position);
}

// The engine's status after a request tells whether it failed; a failed request is
// then stopped so that nothing of it is left pending.
void SpeakEntry(std::int32_t position)
{
    const TapeEntry* entry = entryAt(position);
    if (!tape.engine || !entry)
        return;
    // Ends the previous announcement first, so quick steps through the list do not queue up behind
    // each other.
    tape.engine->stop();
    tape.engine->speak(entry->text);
    if (tape.engine->hasFailed())
        tape.engine->stop();
}

std::int16_t GetSoundFlag(std::int32_t index)
{
    const TapeEntry* entry = entryAt(index);
    return entry ? entry->soundFlag : 0;
}

std::int16_t GetStepFlag(std::int32_t index)
{
    const TapeEntry* entry = entryAt(index);
    return entry ? entry->stepFlag : 0;
}

std::int32_t GetTapePosition()
{
    return tape.position;
}

std::int32_t GetTapeCount()
{
    return tape.count;
}

void StopSpeech()
{
    if (tape.engine)
        tape.engine->stop();
}

void ShowSpeechDialog()
{
    if (!tape.engine)
        return;
    // The dialog works on the module's engine by reference and exec() runs its own event loop, so
    // the engine has to stay alive until it closes.
    VoiceDialog dialog(*tape.engine, tape.controls.owner);
    dialog.exec();
}

bool SpeechAvailable()
{
    return tape.speechAvailable;
}

// The module keeps ownership; the pointer lasts until the next InitSpeech or ReleaseSpeech.
SpeechEngine* Engine()
{
    return tape.engine.get();
}

} // namespace mdlQ_Tape

namespace ApiLib {

void ReleaseSpeech()
{
    mdlQ_Tape::tape.engine.reset();
}

} // namespace ApiLib
