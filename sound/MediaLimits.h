#pragma once
// How large a sound may be, judged before it is decoded. A sound is decoded into memory
// at the mixer's format (48 kHz, stereo, 16 bits: 192 000 bytes a second), so its decoded
// size is what costs memory and time. What lies beyond the limits is not played, like any
// other file that cannot be played.
#include "sound/SoundDecoder.h"

#include <QString>
#include <QtGlobal>

namespace MediaLimits {

// Decoded audio of one sound: 64 MiB, about 5 minutes 49 seconds at the mixer's format.
constexpr qint64 MaxDecodedBytes = 64LL * 1024 * 1024;
// The file itself (the decoder reads all of it into memory first).
constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;
// A WAVE file whose decoded audio stays below this (about 5 seconds) is decoded at once on
// the user-interface thread; so is any file below InlineFileBytes. Everything else is
// decoded on a worker thread.
constexpr qint64 InlineDecodedBytes = 1024LL * 1024;
constexpr qint64 InlineFileBytes = 16LL * 1024;

enum class Verdict { Refused, Inline, Background };

// The decoded size of a RIFF WAVE file at mixerRate from its header alone (the "fmt " and
// "data" chunks; a data size beyond the end of the file counts only what is there);
// -1 when the file is not a WAVE file or its header is unusable.
qint64 decodedWaveBytes(const QString& path, int mixerRate);

// Where and whether the file is decoded.
Verdict judge(const QString& path, int mixerRate);

// Whether a decoded length in seconds (of an MP3 file, known once its decoder has looked
// at it) fits in MaxDecodedBytes.
bool fitsSeconds(double seconds, int mixerRate);

} // namespace MediaLimits
