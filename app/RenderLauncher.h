#pragma once
// `ruvano --render ...` is carried out by the renderer program beside the simulator
// (ProgramInfo::renderProgramPath), which this process becomes.
namespace RenderLauncher {

// Whether the arguments ask for a video.
bool requested(int argc, char** argv);
// Replaces this process with the renderer, given the same arguments; returns only when
// it cannot be started, with the exit code after saying why.
int handOver(int argc, char** argv);

} // namespace RenderLauncher
