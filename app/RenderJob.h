#pragma once
// A ride rendered by the program started again with --render, followed in a progress
// dialog: the bar follows the rows done, the label the child's progress line, and
// キャンセル interrupts the child as Ctrl+C does, which completes the video up to there.
#include "render/RenderOptions.h"

class QWidget;

namespace RenderJob {

// Returns once the render has ended, after telling how it went.
void run(const RenderOptions& options, QWidget* parent);

} // namespace RenderJob
