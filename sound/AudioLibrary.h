#pragma once
// The sound libraries (SDL2, SDL2_mixer and FluidSynth) are loaded at run time, at the
// first call into them or when load() is called, instead of with the program: the
// program's windows come up without waiting for the audio stack and its dozens of
// libraries. The program's calls go through the entry points of AudioEntryPoints.cpp,
// which find the real functions here. When the libraries cannot be loaded, every entry
// point does nothing and returns zero, and the audio device counts as missing.

namespace AudioLibrary {

// Loads the libraries now unless that was already tried; true when they are loaded.
bool load();

// The address of a function of the loaded libraries, or nullptr (loading them first).
void* find(const char* name);

} // namespace AudioLibrary
