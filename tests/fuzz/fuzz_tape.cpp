// Announcement lists (<stem>tp.csv) of any content: loading never crashes, the count
// and position stay consistent, and stepping the tape over the whole list reads only
// entries that exist.
#include "FuzzSupport.h"

#include "base/Clock.h"
#include "settings/OptionSettings.h"
#include "sound/SpeechEngine.h"
#include "sound/Tape.h"

#include <cstdlib>
#include <memory>

namespace {
mdlQ_Tape::Tape* tape = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    tape = new mdlQ_Tape::Tape(*new OptionSettings, *new Clock(Clock::Mode::Driven));
    // No speech engine: the tape is stepped without speaking.
    tape->InitSpeech(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::writeScratchFile(QStringLiteral("12tp.csv"), data, size);
    tape->LoadTape(FuzzSupport::scratchDir() + QLatin1Char('/'), QStringLiteral("12"));
    const std::int32_t count = tape->GetTapeCount();
    const std::int32_t position = tape->GetTapePosition();
    if (count < 0 || position < 0 || position > count)
        std::abort();
    for (std::int32_t i = -1; i <= count + 1 && i < 64; ++i) {
        (void)tape->GetSoundFlag(i);
        (void)tape->GetStepFlag(i);
    }
    for (int step = 0; step < 4; ++step)
        tape->TapeNext();
    tape->TapeBack();
    // "戻し" stops at entry 1, even on an empty list.
    if (tape->GetTapePosition() > qMax(1, tape->GetTapeCount()))
        std::abort();
    return 0;
}
