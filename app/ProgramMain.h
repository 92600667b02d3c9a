#pragma once
// The program with its windows: the board, the console and the options, until the
// console's exit question ends the run.

namespace ProgramMain {

int run(int argc, char** argv);

} // namespace ProgramMain
