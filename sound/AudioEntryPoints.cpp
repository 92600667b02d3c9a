// The functions of SDL2, SDL2_mixer and FluidSynth that the program calls, each passing
// its call on to the real function of the library loaded at run time (AudioLibrary).
// Without the library a call does nothing and returns zero.
#include "sound/AudioLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

namespace {

// Turns the untyped address that AudioLibrary::find returns into a function pointer of the wanted
// type. The caller supplies that type with decltype(&name), taken from the library's own header,
// so the cast is only as right as the match between the header used for building and the library
// found at run time. The first lookup in the program also loads the libraries, and that first
// sound call bears the delay unless AudioLibrary::load() ran earlier.
template <class Function>
Function real(const char* name)
{
    // A null address stays null through the cast, which is what the entry points test before
    // calling. The lookup goes through the handles of the loaded libraries, so it yields the
    // library's function and not the entry point of the same name defined below; otherwise the
    // call would run into itself.
    return reinterpret_cast<Function>(AudioLibrary::find(name));
}

} // namespace

// Defines the entry point name with the library's own signature.
#define RUVANO_AUDIO_ENTRY(result, name, parameters, arguments)                  \
    extern "C" result name parameters                                           \
    {                                                                           \
        using Result = result;                                                  \
        static const auto function = real<decltype(&name)>(#name);             \
        if (!function)                                                          \
            return Result();                                                    \
        return function arguments;                                              \
    }

// Each line below defines one function. Its static pointer is looked up at the first call and
// kept, so later calls cost one test and one jump; a failed lookup is kept too and is not tried
// again. Parameters and arguments stand in parentheses so that their commas reach the macro as one
// argument each. The Result alias lets the same return statement serve int, pointer types and
// void. The signature must equal the header's, since two C functions of one name cannot differ in
// parameters, and the arguments must keep the parameters' order.
RUVANO_AUDIO_ENTRY(int, SDL_InitSubSystem, (Uint32 flags), (flags))
RUVANO_AUDIO_ENTRY(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
RUVANO_AUDIO_ENTRY(const char*, SDL_GetCurrentAudioDriver, (void), ())
RUVANO_AUDIO_ENTRY(SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size))
RUVANO_AUDIO_ENTRY(SDL_RWops*, SDL_RWFromFP, (FILE* fp, SDL_bool autoclose), (fp, autoclose))

RUVANO_AUDIO_ENTRY(int, Mix_Init, (int flags), (flags))
RUVANO_AUDIO_ENTRY(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
                   (frequency, format, channels, chunksize))
RUVANO_AUDIO_ENTRY(int, Mix_AllocateChannels, (int numchans), (numchans))
RUVANO_AUDIO_ENTRY(int, Mix_ReserveChannels, (int num), (num))
RUVANO_AUDIO_ENTRY(int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
                   (frequency, format, channels))
RUVANO_AUDIO_ENTRY(Mix_Chunk*, Mix_LoadWAV, (const char* file), (file))
RUVANO_AUDIO_ENTRY(Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops* src, int freesrc), (src, freesrc))
RUVANO_AUDIO_ENTRY(void, Mix_FreeChunk, (Mix_Chunk* chunk), (chunk))
RUVANO_AUDIO_ENTRY(Mix_Music*, Mix_LoadMUS_RW, (SDL_RWops* src, int freesrc), (src, freesrc))
RUVANO_AUDIO_ENTRY(double, Mix_MusicDuration, (Mix_Music* music), (music))
RUVANO_AUDIO_ENTRY(void, Mix_FreeMusic, (Mix_Music* music), (music))
RUVANO_AUDIO_ENTRY(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
RUVANO_AUDIO_ENTRY(int, Mix_HaltChannel, (int channel), (channel))
RUVANO_AUDIO_ENTRY(int, Mix_Playing, (int channel), (channel))
RUVANO_AUDIO_ENTRY(void, Mix_SetPostMix, (void (*mix_func)(void*, Uint8*, int), void* arg), (mix_func, arg))

RUVANO_AUDIO_ENTRY(fluid_settings_t*, new_fluid_settings, (void), ())
RUVANO_AUDIO_ENTRY(void, delete_fluid_settings, (fluid_settings_t* settings), (settings))
RUVANO_AUDIO_ENTRY(int, fluid_settings_setnum, (fluid_settings_t* settings, const char* name, double val),
                   (settings, name, val))
RUVANO_AUDIO_ENTRY(int, fluid_settings_setstr, (fluid_settings_t* settings, const char* name, const char* str),
                   (settings, name, str))
RUVANO_AUDIO_ENTRY(fluid_synth_t*, new_fluid_synth, (fluid_settings_t* settings), (settings))
RUVANO_AUDIO_ENTRY(void, delete_fluid_synth, (fluid_synth_t* synth), (synth))
RUVANO_AUDIO_ENTRY(int, fluid_synth_system_reset, (fluid_synth_t* synth), (synth))
RUVANO_AUDIO_ENTRY(int, fluid_synth_sfload, (fluid_synth_t* synth, const char* filename, int reset_presets),
                   (synth, filename, reset_presets))
RUVANO_AUDIO_ENTRY(int, fluid_synth_write_s16,
                   (fluid_synth_t* synth, int len, void* lout, int loff, int lincr, void* rout, int roff, int rincr),
                   (synth, len, lout, loff, lincr, rout, roff, rincr))
RUVANO_AUDIO_ENTRY(fluid_player_t*, new_fluid_player, (fluid_synth_t* synth), (synth))
RUVANO_AUDIO_ENTRY(void, delete_fluid_player, (fluid_player_t* player), (player))
RUVANO_AUDIO_ENTRY(int, fluid_player_add, (fluid_player_t* player, const char* midifile), (player, midifile))
RUVANO_AUDIO_ENTRY(int, fluid_player_play, (fluid_player_t* player), (player))
RUVANO_AUDIO_ENTRY(int, fluid_player_get_status, (fluid_player_t* player), (player))
RUVANO_AUDIO_ENTRY(int, fluid_is_midifile, (const char* filename), (filename))
