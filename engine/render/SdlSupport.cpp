#include "engine/render/SdlSupport.h"

#include "engine/base/Log.h"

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
    if (state == 0) {
        state = TTF_Init() == 0 ? 1 : -1;
        if (state < 0)
            log("SDL2_ttf cannot start: %s.", TTF_GetError());
    }
    return state > 0;
}

} // namespace zen::sdl
