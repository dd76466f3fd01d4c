#include "hosts/desktop/DesktopWindow.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace zen {

bool DesktopWindow::setIcon(SDL_Window* window, const std::string& path)
{
    if (!window)
        return false;
    Image icon;
    if (!icon.loadFile(path)) {
        log("The window has no icon: %s cannot be read.", path.c_str());
        return false;
    }
    // SDL copies the pixels, so the surface may borrow the picture's bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), icon.width(), icon.height(), 32,
                                                              icon.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("The window has no icon: %s.", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

bool DesktopWindow::setFullscreen(SDL_Window* window, bool on)
{
    if (!window)
        return false;
    // The desktop's own mode: no mode switch, the window simply covers the display.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("Cannot switch fullscreen %s: %s.", on ? "on" : "off", SDL_GetError());
        return false;
    }
    return true;
}

bool DesktopWindow::isFullscreen(SDL_Window* window)
{
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

} // namespace zen
