#pragma once
// Sounds on four named channels "S1".."S4", one sound per channel: a new request on a
// channel closes what was open there. Without an audio device, sounds are skipped.
#include <QString>
#include <cstdint>

class Clock;

namespace mdlSndAPI {

// wait non-zero: returns when the sound has ended (no command runs meanwhile, the
// windows still paint), then pauses pauseMs. Missing or empty file: nothing happens.
// The wait runs on the clock: on a driven one, the decoded sound's length of its time.
void PlaySoundFile(const QString& file, const QString& channel, std::int16_t wait, std::int16_t pauseMs,
                   Clock& clock);
// The same on real time.
void PlaySoundFile(const QString& file, const QString& channel, std::int16_t wait, std::int16_t pauseMs);
void CloseAllSounds();

// What is open on a channel: the file of its last sound (empty when closed), and
// whether that sound is still playing.
QString OpenSoundFile(const QString& channel);

// Whether sounds can be heard: the audio device opens (now, if no sound has needed it yet).
bool AudioAvailable();
bool IsSoundPlaying(const QString& channel);

} // namespace mdlSndAPI
