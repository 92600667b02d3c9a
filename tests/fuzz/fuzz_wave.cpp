// Sound files of any content as the sound code judges them before decoding: reading a
// WAVE header never crashes, a decoded size is -1 or a size, a sound judged playable
// stays within the limits, and the duration of a WAVE image is a finite count of seconds.
#include "FuzzSupport.h"

#include "sound/MediaLimits.h"
#include "sound/WavImage.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = FuzzSupport::writeScratchFile(QStringLiteral("sound.wav"), data, size);
    for (const int mixerRate : {48000, 44100, 8000}) {
        const qint64 decoded = MediaLimits::decodedWaveBytes(path, mixerRate);
        if (decoded < -1)
            std::abort();
        const MediaLimits::Verdict verdict = MediaLimits::judge(path, mixerRate);
        if (decoded > MediaLimits::MaxDecodedBytes && verdict != MediaLimits::Verdict::Refused)
            std::abort();
    }
    const double seconds = WavImage::durationSeconds(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!std::isfinite(seconds) || seconds < 0)
        std::abort();
    return 0;
}
