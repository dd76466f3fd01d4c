#include "engine/audio/MixerLibrary.h"

#include "engine/base/Log.h"

#include <map>
#include <memory>

#if defined(ZR_MIXER_AT_RUNTIME)
#include <dlfcn.h>
#endif

namespace zen {

#if defined(ZR_MIXER_AT_RUNTIME)

namespace {

std::unique_ptr<MixerLibrary> open(const std::string& soname)
{
    // RTLD_LOCAL: nothing else looks these symbols up; SDL itself is shared with the process, so the
    // mixer and the rest of the engine talk to one SDL.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        log("The sound library %s cannot be loaded (%s), so the game plays silently.", soname.c_str(),
            why ? why : "unknown error");
        return nullptr;
    }
    auto library = std::make_unique<MixerLibrary>();
    const char* missing = nullptr;
#define ZR_MIXER_FUNCTION(name)                                                                                        \
    library->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                                         \
    if (!library->name && !missing)                                                                                    \
        missing = #name;
#include "engine/audio/MixerFunctions.inc"
#undef ZR_MIXER_FUNCTION
    if (missing) {
        log("The sound library %s lacks %s, so the game plays silently.", soname.c_str(), missing);
        // Never closed: a library's constructors may have started what closing would cut short.
        return nullptr;
    }
    // The handle is kept to the end: SDL_mixer's audio thread and its decoders live in it.
    return library;
}

} // namespace

const MixerLibrary* MixerLibrary::load(const std::string& soname)
{
    // A name is tried once: a missing library is not looked for again on every sound.
    static std::map<std::string, std::unique_ptr<MixerLibrary>> loaded;
    auto it = loaded.find(soname);
    if (it == loaded.end())
        it = loaded.emplace(soname, open(soname)).first;
    return it->second.get();
}

#else

const MixerLibrary* MixerLibrary::load(const std::string&)
{
    static const MixerLibrary linked = [] {
        MixerLibrary library;
#define ZR_MIXER_FUNCTION(name) library.name = &::name;
#include "engine/audio/MixerFunctions.inc"
#undef ZR_MIXER_FUNCTION
        return library;
    }();
    return &linked;
}

#endif

} // namespace zen
