#include "sound/AudioLibrary.h"

#include <dlfcn.h>
#include <mutex>

namespace AudioLibrary {

namespace {

// The libraries the sound code was built against, by their run-time names.
constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";
constexpr const char* kFluidSynth = "libfluidsynth.so.3";

struct Handles {
    void* mixer = nullptr;       // also reaches SDL2, which the mixer depends on
    void* fluidSynth = nullptr;
};

// Loaded once for the whole run, from whichever thread needs the libraries first.
const Handles& handles()
{
    static std::once_flag once;
    static Handles loaded;
    std::call_once(once, [] {
        loaded.mixer = dlopen(kMixer, RTLD_NOW | RTLD_LOCAL);
        loaded.fluidSynth = dlopen(kFluidSynth, RTLD_NOW | RTLD_LOCAL);
    });
    return loaded;
}

} // namespace

bool load()
{
    return handles().mixer != nullptr && handles().fluidSynth != nullptr;
}

void* find(const char* name)
{
    const Handles& h = handles();
    void* found = h.mixer ? dlsym(h.mixer, name) : nullptr;
    if (!found && h.fluidSynth)
        found = dlsym(h.fluidSynth, name);
    return found;
}

} // namespace AudioLibrary
