/*
 * Renders a MIDI file block by block into one PCM buffer and wraps that as a WAVE image.
 * renderToWav() checks the file, borrows the synthesiser kept for the calling thread, attaches a
 * new player to it and lets renderPlayer() pull blocks until the piece ends, the size limit is
 * near or cancellation is seen. The player is deleted when the call returns, while the synthesiser
 * stays for the next piece on that thread.
 */
#include "sound/MidiRenderer.h"

#include "sound/MediaLimits.h"
#include "sound/WavImage.h"

#include <QFile>
#include <fluidsynth.h>
#include <memory>
#include <vector>

namespace MidiRenderer {

namespace {

constexpr int BlockFrames = 1024;
constexpr int MaxTailSeconds = 3;    // release of the last notes
constexpr int SilenceThreshold = 4;  // sample magnitude that counts as silence

struct SettingsDeleter { void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); } };
struct SynthDeleter { void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); } };
struct PlayerDeleter { void operator()(fluid_player_t* p) const { delete_fluid_player(p); } };


// Appends one interleaved stereo block (1024 frames, 4096 bytes) and returns whether it held a
// sample louder than the threshold; only the tail loop uses that answer.
bool renderBlock(fluid_synth_t* synth, QByteArray& out)
{
    std::vector<std::int16_t> block(BlockFrames * 2);
    fluid_synth_write_s16(synth, BlockFrames, block.data(), 0, 2, block.data(), 1, 2);
    out.append(reinterpret_cast<const char*>(block.data()), qsizetype(block.size() * 2));
    for (std::int16_t sample : block)
        if (sample > SilenceThreshold || sample < -SilenceThreshold)
            return true;
    return false;
}

bool isCancelled(const std::atomic_bool* cancelled)
{
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

QByteArray renderPlayer(fluid_synth_t* synth, fluid_player_t* player, int sampleRate,
                        const std::atomic_bool* cancelled)
{
    QByteArray pcm;
    const qsizetype blockBytes = BlockFrames * 4;
    // Room for the tail is set aside first, so that piece and tail together stay within
    // MaxDecodedBytes: at 48000 Hz, 67108864 - 576000 = 66532864 bytes, which is 16243 whole
    // blocks.
    const qsizetype limit = MediaLimits::MaxDecodedBytes - qsizetype(sampleRate) * 4 * MaxTailSeconds;
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && pcm.size() + blockBytes <= limit) {
        if (isCancelled(cancelled))
            return {};
        renderBlock(synth, pcm);
    }
    // Rounded down, so the tail cannot outgrow its reserve: 48000 * 3 / 1024 gives 140 blocks.
    const int tailBlocks = sampleRate * MaxTailSeconds / BlockFrames;
    for (int i = 0; i < tailBlocks && !isCancelled(cancelled) && renderBlock(synth, pcm); ++i) {
    }
    return isCancelled(cancelled) ? QByteArray() : pcm;
}

// A synthesiser with the SoundFont loaded, kept by the thread that renders. Loading the
// SoundFont is most of what a short rendering costs, and the synthesiser loads its
// samples with a team of threads that spin for a while afterwards.
struct Synthesiser {
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
    // Declared after settings and so destroyed before them; FluidSynth needs the settings as long
    // as the synthesiser lives.
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
    int sampleRate = 0;
};

fluid_synth_t* synthesiserFor(int sampleRate)
{
    thread_local Synthesiser kept;
    if (kept.synth && kept.sampleRate == sampleRate) {
        // Silences notes and resets controllers left by the previous piece, but keeps the
        // SoundFont loaded.
        fluid_synth_system_reset(kept.synth.get());
        return kept.synth.get();
    }
    kept.synth.reset();
    kept.settings.reset(new_fluid_settings());
    if (!kept.settings)
        return nullptr;
    fluid_settings_setnum(kept.settings.get(), "synth.sample-rate", double(sampleRate));
    // The player advances with the samples rendered, not with the system clock; otherwise the
    // tempo would depend on how fast the blocks are produced.
    fluid_settings_setstr(kept.settings.get(), "player.timing-source", "sample");
    kept.synth.reset(new_fluid_synth(kept.settings.get()));
    if (!kept.synth || fluid_synth_sfload(kept.synth.get(), QFile::encodeName(soundFontPath()).constData(), 1) == FLUID_FAILED) {
        // A synthesiser without its SoundFont must not stay here, or the next call at the same
        // rate could reuse it.
        kept.synth.reset();
        return nullptr;
    }
    kept.sampleRate = sampleRate;
    return kept.synth.get();
}

} // namespace

QString soundFontPath()
{
    return QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
}

bool isMidiFile(const QString& path)
{
    return fluid_is_midifile(QFile::encodeName(path).constData()) != 0;
}

QByteArray renderToWav(const QString& midiPath, int sampleRate, const std::atomic_bool* cancelled)
{
    const QByteArray path = QFile::encodeName(midiPath);
    if (sampleRate <= 0 || !fluid_is_midifile(path.constData()))
        return {};
    fluid_synth_t* synth = isCancelled(cancelled) ? nullptr : synthesiserFor(sampleRate);
    if (!synth)
        return {};
    std::unique_ptr<fluid_player_t, PlayerDeleter> player(new_fluid_player(synth));
    if (!player || fluid_player_add(player.get(), path.constData()) != FLUID_OK
        || fluid_player_play(player.get()) != FLUID_OK || isCancelled(cancelled))
        return {};
    const QByteArray pcm = renderPlayer(synth, player.get(), sampleRate, cancelled);
    if (pcm.isEmpty())
        return {};
    return WavImage::fromPcm16(pcm, sampleRate, 2);
}

} // namespace MidiRenderer
