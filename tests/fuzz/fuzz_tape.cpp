// Announcement lists (<stem>tp.csv) of any content: loading never crashes, the count
// and position stay consistent, and stepping the tape over the whole list reads only
// entries that exist.
#include "FuzzSupport.h"

#include "settings/OptionSettings.h"
#include "sound/SpeechEngine.h"
#include "sound/mdlQ_Tape.h"

#include <QGroupBox>
#include <QPushButton>

#include <cstdlib>
#include <memory>

namespace {
OptionSettings* settings = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    settings = new OptionSettings;
    mdlQ_Tape::Controls controls;
    controls.grpQ_Tape = new QGroupBox;
    controls.cmdTapeBack = new QPushButton(controls.grpQ_Tape);
    controls.cmdTapeNext = new QPushButton(controls.grpQ_Tape);
    controls.cmdTapeStop = new QPushButton(controls.grpQ_Tape);
    controls.cmdTapeSet = new QPushButton(controls.grpQ_Tape);
    controls.settings = settings;
    // No speech engine: the tape is stepped without speaking.
    mdlQ_Tape::InitSpeech(controls, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::writeScratchFile(QStringLiteral("12tp.csv"), data, size);
    mdlQ_Tape::LoadTape(FuzzSupport::scratchDir() + QLatin1Char('/'), QStringLiteral("12"));
    const std::int32_t count = mdlQ_Tape::GetTapeCount();
    const std::int32_t position = mdlQ_Tape::GetTapePosition();
    if (count < 0 || position < 0 || position > count)
        std::abort();
    for (std::int32_t i = -1; i <= count + 1 && i < 64; ++i) {
        (void)mdlQ_Tape::GetSoundFlag(i);
        (void)mdlQ_Tape::GetStepFlag(i);
    }
    for (int step = 0; step < 4; ++step)
        mdlQ_Tape::TapeNext();
    mdlQ_Tape::TapeBack();
    // "戻し" stops at entry 1, even on an empty list.
    if (mdlQ_Tape::GetTapePosition() > qMax(1, mdlQ_Tape::GetTapeCount()))
        std::abort();
    return 0;
}
