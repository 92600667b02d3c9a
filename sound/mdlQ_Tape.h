#pragma once
// The announcement tape: the route's announcement list, stepped by "送り" and "戻し" and
// spoken by the speech engine.
#include "routedata/TapeEntry.h"

#include <QString>
#include <cstdint>
#include <memory>

class Clock;
class QGroupBox;
class QPushButton;
class QWidget;
class OptionSettings;
class SpeechEngine;

namespace mdlQ_Tape {

using TapeEntry = ::TapeEntry;

// The console's announcement group and its four buttons, and the settings to read.
struct Controls {
    QGroupBox* grpQ_Tape = nullptr;
    QPushButton* cmdTapeBack = nullptr;
    QPushButton* cmdTapeNext = nullptr;
    QPushButton* cmdTapeStop = nullptr;
    QPushButton* cmdTapeSet = nullptr;
    QWidget* owner = nullptr;                 // the console, owner of the voice dialog
    const OptionSettings* settings = nullptr;
    Clock* clock = nullptr;                   // what waited sounds wait on; real time when none
};

void InitSpeech(const Controls& controls);
// The same with a given engine (one that is not available leaves the feature off).
void InitSpeech(const Controls& controls, std::unique_ptr<SpeechEngine> engine);
void LoadTape(const QString& folder, const QString& route);
void TapeNext();
void TapeBack();
void SpeakEntry(std::int32_t position);
std::int16_t GetSoundFlag(std::int32_t index);
std::int16_t GetStepFlag(std::int32_t index);
std::int32_t GetTapePosition();
std::int32_t GetTapeCount();
void StopSpeech();
void ShowSpeechDialog();
bool SpeechAvailable();
// The engine created by InitSpeech, or nullptr while speech is unavailable.
SpeechEngine* Engine();

} // namespace mdlQ_Tape

namespace ApiLib {
void ReleaseSpeech();
}
