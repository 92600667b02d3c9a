#pragma once
// A RIFF WAVE file held in memory, for decoders that hand over raw PCM.
#include <QByteArray>

namespace WavImage {

// Wraps interleaved signed 16-bit little-endian samples in a WAVE header.
QByteArray fromPcm16(const QByteArray& samples, int sampleRate, int channels);

// Seconds of audio in a canonical WAVE file (byte rate at offset 28, the size of the
// "data" chunk after its tag); 0 for anything shorter or without a data chunk.
double durationSeconds(const QByteArray& wav);

} // namespace WavImage
