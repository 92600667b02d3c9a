#pragma once
// Renders a Standard MIDI File to PCM with FluidSynth and the General MIDI SoundFont,
// so that a MIDI sound plays on a mixer channel like any other chunk.
#include <QByteArray>
#include <QString>

namespace MidiRenderer {

// The SoundFont used for every MIDI sound.
QString soundFontPath();

// Whether the file starts like a Standard MIDI File.
bool isMidiFile(const QString& path);

// A WAVE image of the whole piece (plus its release tail) at sampleRate, stereo;
// empty when the file is not a MIDI file or the synthesiser cannot be set up. Safe to
// call on a worker thread.
QByteArray renderToWav(const QString& midiPath, int sampleRate);

} // namespace MidiRenderer
