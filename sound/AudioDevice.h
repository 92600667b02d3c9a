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
constexpr int SoundChannelCount = 4;
constexpr int SpeechChannel = 4;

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

// Where the mixer channels' sounds go: the device, or an output of the program's own
// (a video file's sound track) that mixes the same chunks at the same moments.
class Output {
public:
    virtual ~Output() = default;
    // chunk stays valid until halt(channel) or the next play on the channel.
    virtual void play(int channel, const Mix_Chunk& chunk) = 0;
    virtual void halt(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;
};
// nullptr: the device again. The output must outlive its use.
void setOutput(Output* output);

// A chunk from its start on a mixer channel, cutting off what played there; halting and
// asking go to the same place.
// False when the device refused it.
bool play(int channel, Mix_Chunk* chunk);
void halt(int channel);
bool isPlaying(int channel);

} // namespace AudioDevice
