#include "hosts/desktop/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>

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
    renderer_.reset();
    if (window_)
        SDL_DestroyWindow(window_);
    if (sdlStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool DesktopHost::start()
{
    FileUtils& files = FileUtils::instance();
    files.setAssetRoot(args_.assetsDir().empty() ? std::string(ZR_ASSET_DIR) : args_.assetsDir());
    if (!files.isDirectoryExist(files.getAssetRoot()))
        log("The asset folder %s does not exist.", files.getAssetRoot().c_str());
    if (!args_.dataDir().empty() && !files.setWritablePath(args_.dataDir())) {
        log("Cannot use %s as the writable folder.", args_.dataDir().c_str());
        return false;
    }

    if (args_.headless()) {
        if (args_.noRender()) {
            renderer_ = std::make_unique<NullRenderer>();
        } else {
            auto r = SdlRenderer::createOffscreen(args_.width(), args_.height());
            if (!r)
                return false;
            sdl_ = r.get();
            renderer_ = std::move(r);
        }
        renderer_->setFrameSize(args_.width(), args_.height());
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log("Cannot start SDL video: %s.", SDL_GetError());
            return false;
        }
        sdlStarted_ = true;
        window_ = SDL_CreateWindow("Zenith Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, args_.width(),
                                   args_.height(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            log("Cannot open the window: %s.", SDL_GetError());
            return false;
        }
        auto r = SdlRenderer::createForWindow(window_, args_.vsync());
        if (!r)
            return false;
        sdl_ = r.get();
        renderer_ = std::move(r);
    }
    Director* d = Director::getInstance();
    d->setFrameSize(
        Size(static_cast<float>(renderer_->getFrameWidth()), static_cast<float>(renderer_->getFrameHeight())));
    d->setRenderer(renderer_.get());
    if (window_)
        updateFrameSize();
    return true;
}

void DesktopHost::updateFrameSize()
{
    if (!sdl_ || !window_)
        return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_->sdlRenderer(), &w, &h);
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
            // A drag that loses the window would never end: cancel it.
            if (mouseDown_) {
                mouseDown_ = false;
                touches->touchCancelled(kMouseTouch, d->convertFrameToDesign(windowToPixels(0, 0)));
            }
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
        if (e.key.repeat)
            break;
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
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
        break;
    }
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
    if (!sdl_) {
        log("There is no drawing to save as %s.", args_.screenshot().c_str());
        return false;
    }
    if (window_) {
        // The window's last frame is gone once presented: draw the running scene once more and keep it.
        Director* d = Director::getInstance();
        if (Scene* scene = d->getRunningScene()) {
            sdl_->requestCapture();
            sdl_->beginFrame();
            scene->visit(*sdl_, AffineTransform::identity());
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
        if (window_) {
            // Measured time, cut after a stall (a dragged window, a debugger) so nothing jumps.
            dt = static_cast<float>(static_cast<double>(frameStart - last) / freq);
            dt = std::min(dt, 0.25f);
        } else {
            // Headless runs are reproducible: every frame is exactly one interval long.
            dt = static_cast<float>(d->getAnimationInterval());
        }
        last = frameStart;
        d->stepFrame(frames_ == 0 ? 0.f : dt);
        ++frames_;
        if (args_.frames() > 0 && frames_ >= args_.frames())
            break;
        if (window_)
            pace(frameStart);
    }
    bool shotOk = saveScreenshot();
    // Take the scenes down while the renderer still exists.
    d->end();
    d->stepFrame(0.f);
    d->setRenderer(nullptr);
    return shotOk ? 0 : 1;
}

} // namespace zen
