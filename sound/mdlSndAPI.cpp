/*
 * Plays sound files on four named channels and, when asked, holds the caller until the sound is
 * over. A request looks up its channel, checks the file, starts it, and then waits either for the
 * device or for the sound's length on a driven clock. The channels are shared by the whole
 * program, so a later request on the same channel can replace a sound that is being waited for;
 * the waits watch for that.
 */
#include "sound/mdlSndAPI.h"

#include "base/Clock.h"
#include "base/Wait.h"
#include "sound/AudioDevice.h"
#include "sound/SoundChannel.h"

#include <QFileInfo>
#include <array>

namespace mdlSndAPI {

namespace {

// The four named channels; channel i plays on mixer channel i.
std::array<SoundChannel, AudioDevice::SoundChannelCount> channels = {SoundChannel(0), SoundChannel(1),
                                                                      SoundChannel(2), SoundChannel(3)};

// The match is exact and case-sensitive: "S3" gives index 2, while "s3" or an unknown name gives
// null, which callers treat as nothing to do.
SoundChannel* channelNamed(const QString& name)
{
    static const std::array<QString, AudioDevice::SoundChannelCount> names = {
        QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S4")};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return &channels[i];
    return nullptr;
}

// Only an existing, regular, visible file is played.
bool isPlayableFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

} // namespace

void PlaySoundFile(const QString& file, const QString& channel, std::int16_t wait, std::int16_t pauseMs,
                   Clock& clock)
{
    SoundChannel* target = channelNamed(channel);
    if (!target || !isPlayableFile(file))
        return;
    target->play(file, SoundDecoder::typeOf(file));
    // If the channel does not hold the file after play(), there is nothing to wait for, and the
    // closing pause is skipped too.
    if (wait == 0 || target->file() != file)
        return;
    if (clock.isDriven()) {
        // Decoding is real work and is waited for; the sound then lasts its length of
        // the clock's time, however the device plays it.
        Wait::until([target, file] { return target->file() != file || !target->isDecoding(); });
        // A sound replaced during decoding counts as length 0, so the length of the newer sound is
        // not waited out by mistake.
        Wait::pause(clock, target->file() == file ? target->lengthMs() : 0);
    } else {
        // The file comparison ends the wait when another request takes over the channel; otherwise
        // this call would wait for that sound as well.
        Wait::until([target, file] { return target->file() != file || !target->isBusy(); });
    }
    Wait::pause(clock, pauseMs);
}

void PlaySoundFile(const QString& file, const QString& channel, std::int16_t wait, std::int16_t pauseMs)
{
    Clock realTime;
    PlaySoundFile(file, channel, wait, pauseMs, realTime);
}

void CloseAllSounds()
{
    for (SoundChannel& channel : channels)
        channel.close();
}

bool AudioAvailable()
{
    return AudioDevice::ensureOpen();
}

QString OpenSoundFile(const QString& channel)
{
    const SoundChannel* target = channelNamed(channel);
    return target ? target->file() : QString();
}

bool IsSoundPlaying(const QString& channel)
{
    const SoundChannel* target = channelNamed(channel);
    return target && target->isBusy();
}

} // namespace mdlSndAPI
