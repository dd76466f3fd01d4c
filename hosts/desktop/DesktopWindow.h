#pragma once
// What the desktop window itself carries: the game's icon and the fullscreen switch.

#include <SDL.h>

#include <string>

namespace zen {

/// Helpers for the game's SDL window.
class DesktopWindow {
public:
    /// The icon picture in the asset tree (drawn by the asset generator).
    static constexpr const char* kIconAsset = "desktop/zenith-run.png";

    /// Gives `window` the icon at `path` (a PNG). False (logged) when it cannot be read.
    static bool setIcon(SDL_Window* window, const std::string& path);
    /// Borderless fullscreen on the window's display (`on`) or back to a window. False (logged)
    /// when SDL refuses.
    static bool setFullscreen(SDL_Window* window, bool on);
    /// True while `window` is fullscreen.
    static bool isFullscreen(SDL_Window* window);
};

} // namespace zen
