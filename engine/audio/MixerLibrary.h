#pragma once
// SDL2_mixer's functions, reached through one table. On the desktop the library is loaded by its
// soname when sound is first opened, so a run that never plays a sound (every headless one) does
// not map it and the dozen libraries it alone brings; elsewhere the table holds the linked functions.

#include <SDL_mixer.h>

#include <string>

namespace zen {

/// The SDL2_mixer functions the audio engine calls. Main thread only.
class MixerLibrary {
public:
    /// The soname of Debian's SDL2_mixer, the library loaded by default.
    static constexpr const char* kDefaultName = "libSDL2_mixer-2.0.so.0";

    /// The library named `soname` with every function below found, loaded once and kept until
    /// exit; null and a log line (each time) when it cannot be loaded or lacks a function.
    /// Where the mixer is linked in, the name is not used and the linked functions are returned.
    static const MixerLibrary* load(const std::string& soname = kDefaultName);

#define ZR_MIXER_FUNCTION(name) decltype(&::name) name = nullptr;
#include "engine/audio/MixerFunctions.inc"
#undef ZR_MIXER_FUNCTION
};

} // namespace zen
