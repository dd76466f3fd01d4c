#include "hosts/desktop/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageDecodeQueue.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "hosts/desktop/GlWindowRenderer.h"
#include "hosts/desktop/DesktopWindow.h"
#include "hosts/desktop/GpuProbe.h"
#include "hosts/desktop/InstallLayout.h"
#include "game/qa/CReplaySession.h"

#include <algorithm>
#include <cstring>

#ifndef ZR_ASSET_DIR
#define ZR_ASSET_DIR "assets"
#endif

namespace zen {

namespace {
// The touch id of the mouse (one finger).
constexpr int kMouseTouch = 0;
} // namespace

DesktopHost::DesktopHost(const HostArguments& args) : args_(args)
{
}

DesktopHost::~DesktopHost()
{
    Director* d = Director::getInstance();
    if (d->getRenderer() == renderer_.get())
        d->setRenderer(nullptr);
    d->setHostResolutionPolicy(std::nullopt);
    renderer_.reset(); // a GL renderer takes its context with it, before the window goes
    if (window_)
        SDL_DestroyWindow(window_);
    if (controllersStarted_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (sdlStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool DesktopHost::start()
{
    FileUtils& files = FileUtils::instance();
    files.setAssetRoot(!args_.assetsDir().empty() ? args_.assetsDir() : InstallLayout::assetRoot(ZR_ASSET_DIR));
    if (!files.isDirectoryExist(files.getAssetRoot()))
        log("The asset folder %s does not exist.", files.getAssetRoot().c_str());
    if (!args_.dataDir().empty() && !files.setWritablePath(args_.dataDir())) {
        log("Cannot use %s as the writable folder.", args_.dataDir().c_str());
        return false;
    }
    settings_.load();
    // Phones keep fixed width; a desktop window may be any shape, and wide ones must not cut the
    // design's top and bottom.
    Director::getInstance()->setHostResolutionPolicy(ResolutionPolicy::WholeHeight);

    if (args_.headless()) {
        if (args_.noRender()) {
            // Nothing is drawn (there is no renderer: the director visits no scene), so no
            // picture's pixels are wanted: pictures are only sized from their files' headers.
            ImageDecodeQueue::instance().setDecodesAhead(false);
        } else {
            auto r = SdlRenderer::createOffscreen(args_.width(), args_.height());
            if (!r)
                return false;
            sdl_ = r.get();
            renderer_ = std::move(r);
            renderer_->setFrameSize(args_.width(), args_.height());
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log("Cannot open a window (%s); without a display, run with --headless.", SDL_GetError());
            return false;
        }
        sdlStarted_ = true;
        // SDL falls back to a driver that shows nothing when there is no display; one asked for by
        // name (SDL_VIDEODRIVER, as the tests do) is meant.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool invisible = !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
        if (invisible && !(driver && asked && std::strcmp(asked, driver) == 0)) {
            log("There is no display to open the window on; run with --headless instead.");
            return false;
        }
        // Controllers are a bonus: without them the keyboard and the mouse still play. Those
        // already plugged in arrive as "added" events like later ones.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            controllersStarted_ = true;
        else
            log("Game controllers are not available: %s.", SDL_GetError());
        Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings_.fullscreen())
            windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Without a GPU, GL draws in software (Mesa's llvmpipe): loading it alone costs tens of
        // megabytes and each frame costs more than SDL's own rasteriser redrawing only what changed,
        // so the game then draws into the window's picture unless GL is asked for by name.
        const bool gpu = GpuProbe::hasGpuDevice(deviceRoot_);
        const bool chosen = args_.has("renderer");
        if (!gpu && !(chosen && args_.renderer() == "gl"))
            log("No GPU device here: drawing with the SDL renderer in software.");
#if defined(ZR_HAVE_GL_RENDERER)
        // The GL renderer unless --renderer sdl or there is no GPU; the SDL renderer when no GL
        // context can be had.
        const bool wantGl = chosen ? args_.renderer() != "sdl" : gpu;
        if (wantGl) {
            GlWindowRenderer::prepareWindow();
            windowFlags |= SDL_WINDOW_OPENGL;
        }
#else
        if (args_.has("renderer") && args_.renderer() == "gl")
            log("This build has no GL renderer; drawing with the SDL renderer.");
#endif
        window_ = SDL_CreateWindow("Zenith Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, args_.width(),
                                   args_.height(), windowFlags);
#if defined(ZR_HAVE_GL_RENDERER)
        if (!window_ && wantGl) {
            // A video driver without GL (SDL's dummy one) still opens a window for the SDL renderer.
            log("Cannot open a GL window (%s); drawing with the SDL renderer.", SDL_GetError());
            window_ = SDL_CreateWindow("Zenith Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, args_.width(),
                                       args_.height(), windowFlags & ~SDL_WINDOW_OPENGL);
        }
#endif
        if (!window_) {
            log("Cannot open the window: %s.", SDL_GetError());
            return false;
        }
        DesktopWindow::setIcon(window_, files.getAssetRoot() + "/" + DesktopWindow::kIconAsset);
#if defined(ZR_HAVE_GL_RENDERER)
        if (wantGl && (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL)) {
            auto g = GlWindowRenderer::create(window_, args_.vsync() && !args_.unpaced());
            if (g && !args_.has("renderer") && g->drawsInSoftware()) {
                // With no GPU, SDL's rasteriser redrawing only what changed costs far less.
                log("The GL driver draws in software (%s): drawing with the SDL renderer.", g->rendererText());
                g.reset();
                if (auto s = SdlRenderer::createForWindowSurface(window_)) {
                    sdl_ = s.get();
                    renderer_ = std::move(s);
                }
            }
            if (g) {
                gl_ = g.get();
                renderer_ = std::move(g);
            } else if (!renderer_) {
                log("Drawing with the SDL renderer instead of GL.");
            }
        }
#endif
        if (!renderer_ && !gpu) {
            if (auto s = SdlRenderer::createForWindowSurface(window_)) {
                sdl_ = s.get();
                renderer_ = std::move(s);
            }
        }
        if (!renderer_) {
            auto r = SdlRenderer::createForWindow(window_, args_.vsync() && !args_.unpaced());
            if (!r)
                return false;
            sdl_ = r.get();
            renderer_ = std::move(r);
        }
    }
    Director* d = Director::getInstance();
    if (renderer_)
        d->setFrameSize(
            Size(static_cast<float>(renderer_->getFrameWidth()), static_cast<float>(renderer_->getFrameHeight())));
    else
        d->setFrameSize(Size(static_cast<float>(args_.width()), static_cast<float>(args_.height())));
    d->setRenderer(renderer_.get());
    if (window_)
        updateFrameSize();
    return true;
}

void DesktopHost::updateFrameSize()
{
    if (!window_)
        return;
    int w = 0, h = 0;
#if defined(ZR_HAVE_GL_RENDERER)
    if (gl_)
        gl_->drawableSize(w, h);
#endif
    if (sdl_)
        sdl_->outputSize(w, h);
    if (w <= 0 || h <= 0)
        return;
    Director::getInstance()->setFrameSize(Size(static_cast<float>(w), static_cast<float>(h)));
}

Vec2 DesktopHost::windowToPixels(int x, int y) const
{
    // Mouse positions come in window points; with high-DPI the drawable has more pixels.
    if (!window_ || !renderer_)
        return {static_cast<float>(x), static_cast<float>(y)};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(renderer_->getFrameWidth()) / ww : 1.f;
    float sy = wh > 0 ? static_cast<float>(renderer_->getFrameHeight()) / wh : 1.f;
    return {x * sx, y * sy};
}

void DesktopHost::handleEvent(const SDL_Event& e, AppDelegate& app)
{
    // A replay plays the recorded input only (its lifecycle events too: see GameDelegate).
    if (CReplaySession::blocksLiveInput() && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                                              e.type == SDL_MOUSEMOTION || e.type == SDL_KEYDOWN))
        return;
    Director* d = Director::getInstance();
    TouchDispatcher* touches = d->getTouchDispatcher();
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            updateFrameSize();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Uncovered: what was shown may be gone, so the next frame is drawn even if unchanged.
            d->setNeedsRedraw();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (!background_) {
                background_ = true;
                app.applicationDidEnterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (background_) {
                background_ = false;
                app.applicationWillEnterForeground();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A drag that loses the window would never end: cancel it. Keys held now are
            // released elsewhere, so they stop steering too.
            if (mouseDown_) {
                mouseDown_ = false;
                touches->touchCancelled(kMouseTouch, d->convertFrameToDesign(windowToPixels(0, 0)));
            }
            input_.releaseAll();
            app.applicationDidLoseFocus();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
            mouseDown_ = true;
            touches->touchBegan(kMouseTouch, d->convertFrameToDesign(windowToPixels(e.button.x, e.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_)
            touches->touchMoved(kMouseTouch, d->convertFrameToDesign(windowToPixels(e.motion.x, e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            touches->touchEnded(kMouseTouch, d->convertFrameToDesign(windowToPixels(e.button.x, e.button.y)));
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat || input_.handleEvent(e, app))
            break;
        if (e.key.keysym.sym == SDLK_F11 ||
            ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
            toggleFullscreen();
            break;
        }
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            if (!app.takeBackKey())
                d->getKeypadDispatcher()->keyBackClicked();
            break;
        case SDLK_F1:
        case SDLK_MENU:
            d->getKeypadDispatcher()->keyMenuClicked();
            break;
        default:
            break;
        }
        break;
    default:
        input_.handleEvent(e, app);
        break;
    }
}

void DesktopHost::toggleFullscreen()
{
    const bool on = !settings_.fullscreen();
    if (window_ && !DesktopWindow::setFullscreen(window_, on))
        return;
    settings_.setFullscreen(on);
    settings_.save();
    updateFrameSize();
}

void DesktopHost::pace(uint64_t frameStart)
{
    // Sleep away what is left of the frame interval (vsync may already have taken most of it): a
    // kernel sleep to the frame's place in the schedule, never a spin on the clock.
    const double interval = Director::getInstance()->getAnimationInterval();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
    pacer_.waitForNextFrame(pacer_.nowNs() - static_cast<std::int64_t>(spent * 1e9), interval);
}

bool DesktopHost::saveScreenshot()
{
    if (args_.screenshot().empty())
        return true;
#if defined(ZR_HAVE_GL_RENDERER)
    if (gl_) {
        // The window's last frame is gone once presented: draw the running scene once more and keep it.
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            gl_->requestCapture();
            gl_->beginFrame();
            scene->visit(*gl_, AffineTransform::identity());
            gl_->endFrame();
        }
        return gl_->savePng(args_.screenshot());
    }
#endif
    if (!sdl_) {
        log("There is no drawing to save as %s.", args_.screenshot().c_str());
        return false;
    }
    if (window_) {
        // The window's last frame is gone once presented: draw the running scene once more and keep it.
        Director* d = Director::getInstance();
        if (d->getRunningScene()) {
            sdl_->requestCapture();
            sdl_->beginFrame();
            d->drawRunningScene(*sdl_);
            sdl_->endFrame();
        }
    }
    return sdl_->savePng(args_.screenshot());
}

int DesktopHost::run(AppDelegate& app)
{
    if (!app.applicationDidFinishLaunching()) {
        log("The application did not start.");
        return 1;
    }
    Director* d = Director::getInstance();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    bool framesRanOut = false;
    while (!quit_ && !d->isEndRequested()) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        if (window_) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                handleEvent(e, app);
            if (quit_)
                break;
        }
        float dt;
        if (window_ && !args_.unpaced() && !CReplaySession::wantsFixedStep()) {
            // Measured time, cut after a stall (a dragged window, a debugger) so nothing jumps.
            dt = static_cast<float>(static_cast<double>(frameStart - last) / freq);
            dt = std::min(dt, 0.25f);
        } else {
            // Headless runs, recordings and replays are reproducible: every frame is exactly one interval long.
            dt = static_cast<float>(d->getAnimationInterval());
        }
        last = frameStart;
        app.steer(input_.axis());
        d->stepFrame(frames_ == 0 ? 0.f : dt);
        ++frames_;
        if (args_.frames() > 0 && frames_ >= args_.frames()) {
            framesRanOut = !d->isEndRequested();
            break;
        }
        if (window_ && !args_.unpaced())
            pace(frameStart);
    }
    const int appCode = app.applicationWillExit(framesRanOut);
    bool shotOk = saveScreenshot();
    // Take the scenes down while the renderer still exists.
    d->end();
    d->stepFrame(0.f);
    d->setRenderer(nullptr);
    if (appCode != 0)
        return appCode;
    return shotOk ? 0 : 1;
}

} // namespace zen
