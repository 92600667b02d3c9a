#pragma once
// A RIFF WAVE file held in memory, for decoders that hand over raw PCM.
#include <QByteArray>

namespace WavImage {

// Wraps interleaved signed 16-bit little-endian samples in a WAVE header.
QByteArray fromPcm16(const QByteArray& samples, int sampleRate, int channels);

} // namespace WavImage
