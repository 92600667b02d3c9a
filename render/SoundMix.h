#pragma once
// The ride's sound as the program's mixer would play it, for a video file: the sound
// code's chunks (the four channels' sounds and the speech) come here instead of to the
// device, each stamped with the moment it started on the renderer's time, and are mixed
// into 16-bit stereo samples as SDL_mixer mixes them (summed at their volume, clipped).
// A new sound on a channel cuts off the one before, as on the device; a sound counts as
// playing until its end on the same time, so waits for a sound's end keep their length.
#include "sound/AudioDevice.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

class SoundMix : public AudioDevice::Output {
public:
    // now: the renderer's time in samples since the start of the video.
    explicit SoundMix(std::function<std::int64_t()> now);

    void play(int channel, const Mix_Chunk& chunk) override;
    void halt(int channel) override;
    bool isPlaying(int channel) const override;

    // The next frames sample pairs from the end of the last mix on; sounds that have
    // ended by then are forgotten.
    std::vector<std::int16_t> mix(int frames);
    // When each sound started, in samples, in the order they started.
    const std::vector<std::int64_t>& starts() const { return m_starts; }

private:
    struct Voice {
        int channel = 0;
        QByteArray samples;     // interleaved 16-bit stereo, copied from the chunk
        int volume = 128;       // of 128
        std::int64_t start = 0;
        std::int64_t end = 0;   // the sample after the last one heard
    };

    std::function<std::int64_t()> m_now;
    std::vector<Voice> m_voices;
    std::vector<std::int64_t> m_starts;
    std::int64_t m_mixed = 0;
};
