/*
 * Starts the SDL image and font libraries at most once per process and tells whether the current
 * GL context draws on the CPU. Function-local statics remember each start attempt, and
 * currentGlRenderer() returns its string in the form that isSoftwareRasteriser() takes.
 */
#include "engine/render/SdlSupport.h"

#include "engine/base/Log.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace zen::sdl {

void initImageLibrary()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    int wanted = IMG_INIT_PNG | IMG_INIT_WEBP;
    if ((IMG_Init(wanted) & wanted) != wanted)
        log("SDL2_image lacks PNG or WebP support: %s.", IMG_GetError());
}

bool initFontLibrary()
{
    static int state = 0; // 0 not tried, 1 running, -1 failed
    // A failed start leaves -1 here, so later calls return false without trying or logging again.
    if (state == 0) {
        state = TTF_Init() == 0 ? 1 : -1;
        if (state < 0)
            log("SDL2_ttf cannot start: %s.", TTF_GetError());
    }
    return state > 0;
}

bool isSoftwareRasteriser(const char* glRenderer)
{
    if (!glRenderer)
        return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (std::strstr(glRenderer, name))
            return true;
    return false;
}

const char* currentGlRenderer()
{
    // Without a current context there is nothing for glGetString to describe, so the query stops
    // before looking it up.
    if (!SDL_GL_GetCurrentContext())
        return "";
    // Through SDL, so that this code needs no GL library of its own.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace zen::sdl
