#pragma once
// Renders a Standard MIDI File to PCM with FluidSynth and the General MIDI SoundFont,
// so that a MIDI sound plays on a mixer channel like any other chunk.
#include <QByteArray>
#include <QString>
#include <atomic>

namespace MidiRenderer {

// The SoundFont used for every MIDI sound.
QString soundFontPath();

// Whether the file starts like a Standard MIDI File.
bool isMidiFile(const QString& path);

// A WAVE image of the whole piece (plus its release tail) at sampleRate, stereo;
// empty when the file is not a MIDI file or the synthesiser cannot be set up. The piece is
// cut where its audio would pass MediaLimits::MaxDecodedBytes. Safe to call on a worker
// thread; rendering stops within one block of 1024 frames once cancelled is set, and the
// result is then empty.
QByteArray renderToWav(const QString& midiPath, int sampleRate, const std::atomic_bool* cancelled = nullptr);

} // namespace MidiRenderer
