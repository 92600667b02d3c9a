/*
 * Mixes sounds into interleaved 16-bit stereo on a timeline counted in sample frames. play and
 * halt set where a voice starts and ends by the clock given; mix then adds up the voices over the
 * next stretch and moves m_mixed to its end.
 */
#include "render/SoundMix.h"

#include <SDL_mixer.h>
#include <algorithm>

namespace {

constexpr int BytesPerFrame = 2 * int(sizeof(std::int16_t));

} // namespace

SoundMix::SoundMix(std::function<std::int64_t()> now) : m_now(std::move(now))
{
}

void SoundMix::play(int channel, const Mix_Chunk& chunk)
{
    // Must come before the new voice is added, or it would be cut off too.
    halt(channel);
    Voice voice;
    voice.channel = channel;
    // Copies the samples, cut to whole frames: 4003 bytes become 4000, or 1000 frames.
    voice.samples = QByteArray(reinterpret_cast<const char*>(chunk.abuf), qsizetype(chunk.alen - chunk.alen % BytesPerFrame));
    voice.volume = chunk.volume;
    // Never before what has been mixed already: the time is read in whole milliseconds.
    voice.start = std::max(m_now(), m_mixed);
    voice.end = voice.start + voice.samples.size() / BytesPerFrame;
    m_starts.push_back(voice.start);
    m_voices.push_back(std::move(voice));
}

void SoundMix::halt(int channel)
{
    const std::int64_t now = m_now();
    // The voice stays in the list, as its part before now may still have to be mixed.
    for (Voice& voice : m_voices)
        if (voice.channel == channel)
            voice.end = std::min(voice.end, now);
}

bool SoundMix::isPlaying(int channel) const
{
    const std::int64_t now = m_now();
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [&](const Voice& voice) { return voice.channel == channel && voice.end > now; });
}

std::vector<std::int16_t> SoundMix::mix(int frames)
{
    const std::int64_t from = m_mixed;
    const std::int64_t to = from + frames;
    // Summed as int and clipped once at the end: 30000 + 10000 - 15000 stays 25000.
    std::vector<int> sum(std::size_t(frames) * 2, 0);
    for (const Voice& voice : m_voices) {
        const std::int64_t first = std::max(from, voice.start);
        const std::int64_t last = std::min(to, voice.end);
        const auto* samples = reinterpret_cast<const std::int16_t*>(voice.samples.constData());
        for (std::int64_t at = first; at < last; ++at)
            for (int side = 0; side < 2; ++side)
                sum[std::size_t(at - from) * 2 + std::size_t(side)] +=
                    samples[(at - voice.start) * 2 + side] * voice.volume / MIX_MAX_VOLUME;
    }
    // end is exclusive, so a voice ending exactly at to is done.
    std::erase_if(m_voices, [to](const Voice& voice) { return voice.end <= to; });
    m_mixed = to;
    std::vector<std::int16_t> mixed(sum.size());
    std::transform(sum.begin(), sum.end(), mixed.begin(),
                   [](int value) { return std::int16_t(std::clamp(value, -32768, 32767)); });
    return mixed;
}
