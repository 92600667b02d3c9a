#pragma once
// Turns a sound file into a mixer chunk, by the type its extension names.
#include <QString>

struct Mix_Chunk;

namespace SoundDecoder {

enum class SoundType { Unsupported, Wave, Mpeg, Midi };

// The type named by the last three characters of the path, upper-cased and trimmed:
// "WAV", "MP3" or "MID".
SoundType typeOf(const QString& path);

// The decoded sound, or nullptr when it cannot be decoded or there is no device.
Mix_Chunk* decode(const QString& path, SoundType type);

} // namespace SoundDecoder
