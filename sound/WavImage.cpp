/*
 * Builds a 44-byte WAVE header in front of 16-bit samples, and works out the playing time of a
 * WAVE image from its header fields.
 */
#include "sound/WavImage.h"

#include <QtEndian>
#include <cstdint>

namespace WavImage {

namespace {

void putU32(QByteArray& out, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putU16(QByteArray& out, std::uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

std::uint32_t getU32(const QByteArray& in, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(in.at(at + i));
    return value;
}

} // namespace

double durationSeconds(const QByteArray& wav)
{
    const qsizetype data = wav.indexOf("data");
    if (wav.size() < 44 || data < 0 || data + 8 > wav.size())
        return 0;
    const std::uint32_t byteRate = getU32(wav, 28);
    // Data size over bytes per second: 88200 bytes at a rate of 44100 last 2 seconds. A zero rate
    // gives 0 instead of a division by zero.
    return byteRate ? double(getU32(wav, data + 4)) / byteRate : 0;
}

QByteArray fromPcm16(const QByteArray& samples, int sampleRate, int channels)
{
    const std::uint32_t dataSize = std::uint32_t(samples.size());
    const std::uint16_t blockAlign = std::uint16_t(channels * 2);
    QByteArray out;
    out.reserve(44 + samples.size());
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so the header counts as 44 - 8 = 36.
    putU32(out, 36 + dataSize);
    out.append("WAVEfmt ");
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, std::uint16_t(channels));
    putU32(out, std::uint32_t(sampleRate));
    putU32(out, std::uint32_t(sampleRate) * blockAlign);
    putU16(out, blockAlign);
    putU16(out, 16);
    out.append("data");
    putU32(out, dataSize);
    out.append(samples);
    return out;
}

} // namespace WavImage
