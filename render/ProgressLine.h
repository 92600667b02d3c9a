#pragma once
// The render's progress in one line of text: a bar of the rows, the rows done, the
// video's time, the speed against real time and the time left.
#include "render/RideRender.h"

#include <QString>

namespace ProgressLine {

QString text(const RenderProgress& progress);
// m:ss, or h:mm:ss from an hour on.
QString duration(double seconds);

} // namespace ProgressLine
