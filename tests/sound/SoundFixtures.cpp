#include "SoundFixtures.h"

#include "sound/WavImage.h"

#include <QFile>
#include <QtEndian>
#include <QtGlobal>

namespace SoundFixtures {

namespace {

constexpr int ToneRate = 48000;
constexpr int TonePeriod = 96;  // 500 Hz

QByteArray variableLength(quint32 value)
{
    QByteArray bytes(1, char(value & 0x7f));
    while ((value >>= 7) != 0)
        bytes.prepend(char(0x80 | (value & 0x7f)));
    return bytes;
}

QByteArray bigEndian32(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

} // namespace

void writeTone(const QString& path, int ms, int amplitude)
{
    const int frames = ToneRate * ms / 1000;
    QByteArray samples;
    samples.reserve(frames * 2);
    for (int i = 0; i < frames; ++i) {
        const qint16 value = qint16((i % TonePeriod) < TonePeriod / 2 ? amplitude : -amplitude);
        char bytes[2];
        qToLittleEndian(value, bytes);
        samples.append(bytes, 2);
    }
    writeBytes(path, WavImage::fromPcm16(samples, ToneRate, 1));
}

// 480 ticks per quarter note at the default 120 beats per minute: 960 ticks a second.
void writeMidiNote(const QString& path, int ms)
{
    QByteArray track;
    track += QByteArray::fromHex("00c000");    // program 0 (piano)
    track += QByteArray::fromHex("00903c64");  // note on, middle C
    track += variableLength(quint32(ms * 960 / 1000));
    track += QByteArray::fromHex("803c40");    // note off
    track += QByteArray::fromHex("00ff2f00");  // end of track
    // Format 0, one track, 480 ticks per quarter note.
    QByteArray file = QByteArray("MThd") + bigEndian32(6) + QByteArray::fromHex("0000000101e0");
    file += QByteArray("MTrk") + bigEndian32(quint32(track.size())) + track;
    writeBytes(path, file);
}

bool isChildRun()
{
    return qEnvironmentVariableIsSet(ChildVariable);
}

} // namespace SoundFixtures
