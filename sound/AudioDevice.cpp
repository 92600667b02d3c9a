#include "sound/AudioDevice.h"

#include "base/RegularFile.h"

#include <QFile>
#include <cstdio>
#include <unistd.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

namespace AudioDevice {

namespace {

enum class DeviceState { Untried, Open, Missing };

// Module-wide state of the audio device.
DeviceState deviceState = DeviceState::Untried;
int openedRate = 0;
Output* output = nullptr;

constexpr int Rate = 48000;       // Open JTalk's output rate, so speech needs no resampling
constexpr int ChunkFrames = 512;  // about 11 ms per mixing buffer

// ALSA's library writes to standard error why a device cannot be opened (no sound card,
// an unknown device name); the console and the editor say in their own words that there
// is no sound output, so those lines are left out while the device is opened.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

bool openMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(Rate, AUDIO_S16SYS, 2, ChunkFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(SpeechChannel + 1);
    Mix_ReserveChannels(SpeechChannel + 1);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    openedRate = frequency;
    return true;
}

bool open()
{
    snd_lib_error_set_handler(quietAlsa);
    const bool opened = openMixer();
    snd_lib_error_set_handler(nullptr);
    return opened;
}

} // namespace

bool ensureOpen()
{
    if (deviceState == DeviceState::Untried)
        deviceState = open() ? DeviceState::Open : DeviceState::Missing;
    return deviceState == DeviceState::Open;
}

SDL_RWops* openFile(const QString& path)
{
    const int fd = RegularFile::openDescriptor(path);
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (!source)
        std::fclose(file);
    return source;
}

Mix_Chunk* loadChunk(const QString& path)
{
    if (!ensureOpen())
        return nullptr;
    SDL_RWops* source = openFile(path);
    return source ? Mix_LoadWAV_RW(source, 1) : nullptr;
}

Mix_Chunk* loadChunk(const QByteArray& wavImage)
{
    if (!ensureOpen() || wavImage.isEmpty())
        return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(wavImage.constData(), int(wavImage.size()));
    return source ? Mix_LoadWAV_RW(source, 1) : nullptr;
}

int sampleRate()
{
    return openedRate;
}

void setOutput(Output* to)
{
    output = to;
}

bool play(int channel, Mix_Chunk* chunk)
{
    if (output) {
        output->play(channel, *chunk);
        return true;
    }
    Mix_HaltChannel(channel);
    return Mix_PlayChannel(channel, chunk, 0) >= 0;
}

void halt(int channel)
{
    if (output)
        output->halt(channel);
    else
        Mix_HaltChannel(channel);
}

bool isPlaying(int channel)
{
    return output ? output->isPlaying(channel) : Mix_Playing(channel) != 0;
}

} // namespace AudioDevice
