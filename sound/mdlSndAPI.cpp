#include "sound/mdlSndAPI.h"

#include "base/Wait.h"
#include "sound/AudioDevice.h"
#include "sound/SoundDecoder.h"

#include <QFileInfo>
#include <SDL_mixer.h>
#include <array>

namespace mdlSndAPI {

namespace {

struct Channel {
    Mix_Chunk* chunk = nullptr;
    QString file;
};

// The four named channels; channel i plays on mixer channel i.
std::array<Channel, AudioDevice::kSoundChannelCount> channels;

int channelIndex(const QString& name)
{
    static const std::array<QString, AudioDevice::kSoundChannelCount> names = {
        QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S4")};
    for (int i = 0; i < int(names.size()); ++i)
        if (names[i] == name)
            return i;
    return -1;
}

// Only an existing, regular, visible file is played.
bool isPlayableFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

void closeChannel(int index)
{
    Channel& channel = channels[index];
    if (channel.chunk) {
        Mix_HaltChannel(index);
        Mix_FreeChunk(channel.chunk);
    }
    channel = {};
}

bool stillPlaying(int index, const Mix_Chunk* chunk)
{
    return channels[index].chunk == chunk && Mix_Playing(index) != 0;
}

} // namespace

void PlaySoundFile(const QString& file, const QString& channel, std::int16_t wait, std::int16_t pauseMs)
{
    const int index = channelIndex(channel);
    if (index < 0 || !isPlayableFile(file))
        return;
    closeChannel(index);
    const SoundDecoder::SoundType type = SoundDecoder::typeOf(file);
    if (type == SoundDecoder::SoundType::Unsupported)
        return;
    Mix_Chunk* chunk = SoundDecoder::decode(file, type);
    if (!chunk)
        return;
    channels[index] = {chunk, file};
    if (Mix_PlayChannel(index, chunk, 0) < 0 || wait == 0)
        return;
    Wait::until([index, chunk] { return !stillPlaying(index, chunk); });
    Wait::pause(pauseMs);
}

void CloseAllSounds()
{
    for (int i = 0; i < AudioDevice::kSoundChannelCount; ++i)
        closeChannel(i);
}

QString OpenSoundFile(const QString& channel)
{
    const int index = channelIndex(channel);
    return index < 0 ? QString() : channels[index].file;
}

bool IsSoundPlaying(const QString& channel)
{
    const int index = channelIndex(channel);
    return index >= 0 && channels[index].chunk && Mix_Playing(index) != 0;
}

} // namespace mdlSndAPI
