/*
 * Estimates from a file's size and WAVE header how much memory its decoded sound would take,
 * without decoding it. judge() turns the file size and that estimate into a verdict, and
 * fitsSeconds() applies the same limit to a length known in seconds. Minus one stands for "not
 * known" throughout.
 */
#include "sound/MediaLimits.h"

#include "base/RegularFile.h"

#include <QFile>
#include <QtEndian>
#include <cstdint>

namespace MediaLimits {

namespace {

constexpr qint64 MixerFrameBytes = 4;  // stereo, 16 bits
constexpr int MaxChunks = 64;          // chunks looked at before "data" is found

struct WaveFormat {
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
};

bool readChunkHead(QFile& file, QByteArray& tag, quint32& size)
{
    char head[8];
    if (file.read(head, sizeof head) != qint64(sizeof head))
        return false;
    tag = QByteArray(head, 4);
    size = qFromLittleEndian<quint32>(head + 4);
    return true;
}

std::optional<WaveFormat> readFormat(QFile& file, quint32 size)
{
    char fmt[16];
    // The fields read below lie within the first 16 bytes, so a shorter chunk gives no format.
    if (size < sizeof fmt || file.read(fmt, sizeof fmt) != qint64(sizeof fmt))
        return std::nullopt;
    WaveFormat format;
    format.channels = qFromLittleEndian<quint16>(fmt + 2);
    format.rate = qFromLittleEndian<quint32>(fmt + 4);
    format.bits = qFromLittleEndian<quint16>(fmt + 14);
    return format;
}

// Frames of the data: exact for PCM and float, and for compressed formats as many as
// their bits per sample could carry.
qint64 decodedBytes(const WaveFormat& format, qint64 dataBytes, int mixerRate)
{
    if (format.channels == 0 || format.rate == 0 || mixerRate <= 0)
        return -1;
    // Zero bits count as one, which avoids a division by zero and errs towards a larger estimate.
    const qint64 bits = qMax<qint64>(format.bits, 1);
    const qint64 frames = dataBytes * 8 / (bits * format.channels);
    const double mixerFrames = double(frames) * mixerRate / double(format.rate);
    // One extra frame covers the rounding down. For 176400 bytes of 16-bit stereo at 44100 Hz and
    // a mixer at 48000: 44100 frames become 48000, giving 192004 bytes.
    return qint64(mixerFrames) * MixerFrameBytes + MixerFrameBytes;
}

} // namespace

qint64 decodedWaveBytes(const QString& path, int mixerRate)
{
    QFile file(path);
    if (!RegularFile::openForReading(file))
        return -1;
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return -1;
    std::optional<WaveFormat> format;
    QByteArray tag;
    quint32 size = 0;
    for (int i = 0; i < MaxChunks && readChunkHead(file, tag, size); ++i) {
        const qint64 start = file.pos();
        if (tag == "fmt ") {
            format = readFormat(file, size);
        } else if (tag == "data") {
            // A header may claim more data than the file holds; only what is there counts.
            const qint64 present = qMin<qint64>(size, file.size() - start);
            return format ? decodedBytes(*format, present, mixerRate) : -1;
        }
        // Chunks are padded to even length: a size of 7 skips 8 bytes.
        if (!file.seek(start + size + (size & 1)))
            return -1;
    }
    return -1;
}

Verdict judge(const QString& path, int mixerRate)
{
    const qint64 fileBytes = RegularFile::isRegular(path) ? QFile(path).size() : -1;
    if (fileBytes < 0 || fileBytes > MaxFileBytes)
        return Verdict::Refused;
    const qint64 decoded = decodedWaveBytes(path, mixerRate);
    if (decoded > MaxDecodedBytes)
        return Verdict::Refused;
    // A small file is Inline even when its decoded size is unknown.
    if (fileBytes <= InlineFileBytes || (decoded >= 0 && decoded <= InlineDecodedBytes))
        return Verdict::Inline;
    return Verdict::Background;
}

bool fitsSeconds(double seconds, int mixerRate)
{
    // Negative lengths and NaN both fail the first comparison.
    return seconds >= 0 && seconds * mixerRate * MixerFrameBytes <= double(MaxDecodedBytes);
}

} // namespace MediaLimits
