#pragma once
// The one audio device of the program, shared by the four sound channels and the speech
// engine. It is opened at the first need; when SDL has no device that is remembered and
// every caller skips its sound.
#include <QByteArray>
#include <QString>

struct Mix_Chunk;
struct SDL_RWops;

namespace AudioDevice {

// Mixer channels: "S1".."S4" on 0..3, the speech engine on its own channel.
constexpr int kSoundChannelCount = 4;
constexpr int kSpeechChannel = 4;

// True when the mixer is open (opening it now if this is the first need).
bool ensureOpen();

// Decodes a WAV or MP3 file, or an in-memory WAV image, into a chunk at the mixer's
// format; nullptr when the data cannot be decoded or the device is missing.
Mix_Chunk* loadChunk(const QString& path);
Mix_Chunk* loadChunk(const QByteArray& wavImage);

// A reading source on the file when it is a regular file (RegularFile), else nullptr;
// the decoders read the very file that was checked.
SDL_RWops* openFile(const QString& path);

// The mixer's sample rate once open (0 before).
int sampleRate();

} // namespace AudioDevice
