#pragma once
// What steps a rendered ride, as its options ask: a fixed pause on every row, or the
// automatic ride on the timetable or on a recorded track, with the 自動運行 window's
// choices kept beside settingsFile.
#include "render/RenderOptions.h"
#include "render/RideStepper.h"

#include <memory>

class Clock;
class RenderConsole;

std::unique_ptr<RideStepper> stepperFor(const RenderOptions& options, const QString& settingsFile, Clock& clock,
                                        RenderConsole& console);
