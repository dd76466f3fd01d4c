#pragma once
// The Linux host: SDL window (or off-screen target), input, frame pacing, lifecycle events.

#include "engine/base/Geometry.h"
#include "hosts/desktop/AppDelegate.h"
#include "hosts/desktop/DesktopInput.h"
#include "hosts/desktop/DesktopSettings.h"
#include "hosts/desktop/FramePacer.h"
#include "hosts/desktop/HostArguments.h"

#include <SDL.h>

#include <memory>

namespace zen {

class GlWindowRenderer;
class Renderer;
class SdlRenderer;

/// Runs an AppDelegate: starts SDL and the folders, makes the window or the off-screen target and
/// the renderer, feeds the director frames, touches (left mouse button, one touch, in design units)
/// and keys (Escape and Backspace: back; F1: menu), steering and commands from keys and game
/// controllers (DesktopInput), reports minimise / restore as background / foreground and a lost
/// focus, toggles fullscreen (F11, Alt+Enter; remembered in "desktop.json"), and quits when the
/// window closes, the director ends or the frame count is reached. The whole design height always
/// shows: wide windows get bars at the sides (ResolutionPolicy::WholeHeight).
class DesktopHost {
public:
    explicit DesktopHost(const HostArguments& args);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Starts SDL, the folders, the window or off-screen target and the renderer, and hands them to
    /// the director. False (logged) on failure.
    bool start();
    /// Launches `app` and runs frames until the end; saves the screenshot if one was asked for.
    /// Returns the exit code: the application's (AppDelegate::applicationWillExit) when it is not
    /// 0, else 0, or 1 when launching or the screenshot failed.
    int run(AppDelegate& app);
    /// Applies one SDL event: input to the director's dispatchers, window changes, quitting.
    void handleEvent(const SDL_Event& event, AppDelegate& app);

    /// True once the user closed the window (or SDL asked to quit).
    bool quitRequested() const { return quit_; }
    /// True while the window is minimised.
    bool inBackground() const { return background_; }
    /// The window (null when headless or before start).
    SDL_Window* window() const { return window_; }
    /// The renderer in use (null before start).
    Renderer* renderer() const { return renderer_.get(); }
    /// Frames run so far.
    long framesRun() const { return frames_; }
    /// Switches fullscreen and remembers the choice in the desktop settings.
    void toggleFullscreen();
    /// True when fullscreen is chosen (applied to the window when there is one).
    bool fullscreen() const { return settings_.fullscreen(); }
    /// The keys and controllers.
    const DesktopInput& input() const { return input_; }
    /// Where start() looks for the GPU's device files (/dev; tests point it elsewhere).
    void setDeviceRoot(const std::string& root) { deviceRoot_ = root; }

private:
    void updateFrameSize();
    Vec2 windowToPixels(int x, int y) const;
    bool saveScreenshot();
    void pace(uint64_t frameStart);

    HostArguments args_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    SdlRenderer* sdl_ = nullptr;     // renderer_ when it is an SDL renderer
    GlWindowRenderer* gl_ = nullptr; // renderer_ when it is the window's GL renderer
    std::string deviceRoot_ = "/dev";
    bool sdlStarted_ = false;
    bool controllersStarted_ = false;
    bool quit_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    long frames_ = 0;
    DesktopInput input_;
    DesktopSettings settings_;
    FramePacer pacer_; // window frames only
};

} // namespace zen
