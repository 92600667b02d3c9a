#pragma once
// `ruvano --render OUT --route R-S ...`: the program brought up without showing a
// window, on a driven clock and with its sound going into the video, the ride rendered,
// and the progress on the terminal. Ctrl+C ends the video at the frame reached: the
// file is completed up to there and playable. A failure removes what was written.
#include <QStringList>

namespace RenderRun {

// Before the application object is made: no window on the screen and no sound from
// the speakers (the offscreen platform and SDL's silent driver), and no huge pages, for
// this process only.
void prepare();
// 0 when the file is complete, 1 when it failed, 2 for bad arguments, 130 when
// interrupted (the file then holds the ride up to there).
int run(const QStringList& arguments);

} // namespace RenderRun
