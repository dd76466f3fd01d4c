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

// The library of that name with its functions, or null and why not (`why`, a sentence).
std::unique_ptr<MixerLibrary> open(const std::string& soname, std::string& why)
{
    // RTLD_LOCAL: nothing else looks these symbols up; SDL itself is shared with the process, so the
    // mixer and the rest of the engine talk to one SDL.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        why = "The sound library " + soname + " cannot be loaded (" + (error ? error : "unknown error") +
              "), so the game plays silently.";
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
        why = "The sound library " + soname + " lacks " + missing + ", so the game plays silently.";
        // Never closed: a library's constructors may have started what closing would cut short.
        return nullptr;
    }
    // The handle is kept to the end: SDL_mixer's audio thread and its decoders live in it.
    return library;
}

} // namespace

const MixerLibrary* MixerLibrary::load(const std::string& soname)
{
    // A name is tried once: a missing library is not looked for again on every engine, but each
    // one that asks hears why. The tables are never destroyed, like the libraries: an engine kept
    // in a static object may still close its device through them while the program's statics go.
    struct Loaded {
        std::unique_ptr<MixerLibrary> library;
        std::string why;
    };
    static auto* loaded = new std::map<std::string, Loaded>;
    auto it = loaded->find(soname);
    if (it == loaded->end()) {
        Loaded entry;
        entry.library = open(soname, entry.why);
        it = loaded->emplace(soname, std::move(entry)).first;
    }
    if (!it->second.library)
        log("%s", it->second.why.c_str());
    return it->second.library.get();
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
