#pragma once
// The type of a sound file by its extension (ChunkLoader decodes it).
#include <QString>

namespace SoundDecoder {

enum class SoundType { Unsupported, Wave, Mpeg, Midi };

// The type named by the last three characters of the path, upper-cased and trimmed:
// "WAV", "MP3" or "MID".
SoundType typeOf(const QString& path);

} // namespace SoundDecoder
