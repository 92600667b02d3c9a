#pragma once
// The type of a sound file by its extension, and the decoding of WAV and MP3 files into
// mixer chunks (MIDI files are rendered by MidiRenderer).
#include <QString>

struct Mix_Chunk;

namespace SoundDecoder {

enum class SoundType { Unsupported, Wave, Mpeg, Midi };

// The type named by the last three characters of the path, upper-cased and trimmed:
// "WAV", "MP3" or "MID".
SoundType typeOf(const QString& path);

// The decoded WAV or MP3 sound, or nullptr when it cannot be decoded or there is no
// device.
Mix_Chunk* decode(const QString& path, SoundType type);

} // namespace SoundDecoder
