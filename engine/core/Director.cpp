#include "engine/core/Director.h"

#include <algorithm>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace zen {

namespace {
template <class T>
RefPtr<T> makeService()
{
    T* t = new T();
    RefPtr<T> p(t);
    t->release(); // the RefPtr holds the only reference
    return p;
}
} // namespace

Director* Director::getInstance()
{
    // Never destroyed: nodes released during static destruction still reach the scheduler.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(makeService<Scheduler>()), actionManager_(makeService<ActionManager>()),
      touchDispatcher_(makeService<TouchDispatcher>()), keypadDispatcher_(makeService<KeypadDispatcher>()),
      frameNow_(std::make_unique<FrameRecord>()), frameBefore_(std::make_unique<FrameRecord>())
{
    scheduler_->scheduleUpdate(actionManager_.get(), toSelSchedule(&ActionManager::update), Scheduler::kPrioritySystem,
                               false);
    updateGeometry();
}

// ---- screen geometry ---------------------------------------------------------------------

void Director::setFrameSize(const Size& pixels)
{
    if (pixels.width <= 0.f || pixels.height <= 0.f) {
        log("Ignoring a frame size that is not positive.");
        return;
    }
    frameSize_ = pixels;
    updateGeometry();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0.f || height <= 0.f) {
        log("Ignoring a design resolution that is not positive.");
        return;
    }
    designSize_ = Size{width, height};
    policy_ = policy;
    relayout();
}

void Director::setHostResolutionPolicy(std::optional<ResolutionPolicy> policy)
{
    hostPolicy_ = policy;
    relayout();
}

void Director::relayout()
{
    // The application lays its screens out in the visible rectangle of this moment (a tall frame
    // gives more than the design height) and never again: later frames must keep all of it.
    layoutHeight_ = designSize_.height;
    updateGeometry();
    layoutHeight_ = std::max(designSize_.height, visibleSize_.height);
}

void Director::updateGeometry()
{
    // Fixed width: the design width spans the frame; the frame shows all of itself, so the
    // visible height follows its aspect ratio and the design rectangle is centred in it.
    const float byWidth = frameSize_.width / designSize_.width;
    const float byHeight = frameSize_.height / layoutHeight_;
    if (getResolutionPolicy() == ResolutionPolicy::WholeHeight && byHeight < byWidth) {
        // A frame wider than the laid-out rectangle: the height decides the scale and that
        // rectangle is all that shows, centred between two bars (frame pixels are whole, bars need
        // not be).
        scale_ = byHeight;
        visibleSize_ = Size{designSize_.width, layoutHeight_};
        visibleOrigin_ = Vec2{0.f, (designSize_.height - layoutHeight_) * 0.5f};
        barWidth_ = (frameSize_.width - designSize_.width * scale_) * 0.5f;
    } else {
        scale_ = byWidth;
        visibleSize_ = Size{frameSize_.width / scale_, frameSize_.height / scale_};
        visibleOrigin_ = Vec2{(designSize_.width - visibleSize_.width) * 0.5f,
                              (designSize_.height - visibleSize_.height) * 0.5f};
        barWidth_ = 0.f;
    }
    applyGeometryToRenderer();
}

void Director::applyGeometryToRenderer()
{
    if (!renderer_)
        return;
    redrawNeeded_ = true; // the same drawing lands on other pixels
    renderer_->setFrameSize(static_cast<int>(frameSize_.width), static_cast<int>(frameSize_.height));
    renderer_->setDesignTransform(scale_, scale_,
                                  Vec2{barWidth_ - visibleOrigin_.x * scale_, -visibleOrigin_.y * scale_});
}

Vec2 Director::convertFrameToDesign(const Vec2& pixel) const
{
    return Vec2{(pixel.x - barWidth_) / scale_ + visibleOrigin_.x,
                (frameSize_.height - pixel.y) / scale_ + visibleOrigin_.y};
}

Vec2 Director::convertDesignToFrame(const Vec2& design) const
{
    return Vec2{barWidth_ + (design.x - visibleOrigin_.x) * scale_,
                frameSize_.height - (design.y - visibleOrigin_.y) * scale_};
}

// ---- frame loop ----------------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds)
{
    if (seconds <= 0.0) {
        log("Ignoring an animation interval that is not positive.");
        return;
    }
    animationInterval_ = seconds;
}

void Director::startAnimation()
{
    if (!animating_)
        nextDeltaZero_ = true; // the time spent stopped is not a frame's worth of movement
    animating_ = true;
}

void Director::stopAnimation()
{
    animating_ = false;
}

void Director::stepFrame(float dt)
{
    if (endRequested_) {
        if (!ended_) {
            takeDownScenes();
            ended_ = true;
            animating_ = false;
        }
        AutoreleasePool::instance().drain();
        return;
    }
    if (animating_) {
        if (nextDeltaZero_ || !(dt > 0.f)) {
            dt = 0.f;
            nextDeltaZero_ = false;
        }
        deltaTime_ = dt;
        scheduler_->update(dt);
        if (nextScene_)
            swapToNextScene();
        if (renderer_)
            drawFrame();
        else if (running_)
            // Nothing to draw into, but the tree is left as a drawn frame leaves it.
            running_->visitWithoutDrawing();
        ++totalFrames_;
    }
    // Drained even while stopped, so objects made by host callbacks do not pile up.
    AutoreleasePool::instance().drain();
}

void Director::drawFrame()
{
    if (!renderer_->keepsUndrawnFrame()) {
        renderer_->beginFrame();
        drawRunningScene(*renderer_);
        renderer_->endFrame();
        ++framesDrawn_;
        redrawNeeded_ = true; // the next frame that may be skipped compares with nothing
        return;
    }
    // The visit is recorded, not drawn: a frame exactly like the one on show is not drawn again.
    // Comparing what is drawn, rather than trusting every change to flag itself, means no setter,
    // action or callback can leave a stale picture behind.
    FrameRecord& now = *frameNow_;
    now.setClearColor(renderer_->getClearColor());
    now.beginFrame();
    drawRunningScene(now);
    now.endFrame();
    if (redrawNeeded_ || !now.sameDrawingAs(*frameBefore_)) {
        if (renderer_->keepsFrameBase())
            chooseBaseUse(now);
        now.replayInto(*renderer_);
        ++framesDrawn_;
        redrawNeeded_ = false;
    }
    frameNow_.swap(frameBefore_);
}

void Director::chooseBaseUse(const FrameRecord& now)
{
    // A frame that begins with the commands of the renderer's base is put back from the base where
    // the rest of it, or of the frame on show, draws; everything else on show stays. A base is made
    // from the leading commands that stayed the same twice running, so that a scene whose every
    // frame changes from the first command on never pays for one.
    if (redrawNeeded_) {
        leadingSame_ = 0;
        return;
    }
    const std::size_t same = now.leadingSameCommands(*frameBefore_);
    const std::size_t base = renderer_->baseCommands();
    if (same > base && same == leadingSame_)
        renderer_->buildBaseNextFrame(same);
    else if (base > 0 && base <= same)
        renderer_->reuseBaseNextFrame(now.areaFrom(base, *frameBefore_, *renderer_));
    leadingSame_ = same;
}

void Director::drawRunningScene(Renderer& renderer)
{
    if (!running_)
        return;
    // Layers that cover more than the visible part (backdrops, full-screen colours) would spill
    // into the bars: the clip keeps the bars the clear colour.
    if (hasBars())
        renderer.pushClipRect(Rect{visibleOrigin_, visibleSize_});
    running_->visit(renderer, AffineTransform::identity());
    if (hasBars())
        renderer.popClipRect();
}

// ---- scenes ---------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        log("Cannot run a null scene.");
        return;
    }
    if (running_ || !stack_.empty()) {
        log("A scene is already running; replacing it.");
        replaceScene(scene);
        return;
    }
    stack_.push_back(scene);
    nextScene_ = scene;
    cleanupOnSwap_ = true;
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        log("Cannot replace the scene with a null scene.");
        return;
    }
    if (stack_.empty())
        stack_.push_back(scene);
    else
        stack_.back() = scene;
    nextScene_ = scene;
    cleanupOnSwap_ = true;
}

void Director::pushScene(Scene* scene)
{
    if (!scene) {
        log("Cannot push a null scene.");
        return;
    }
    stack_.push_back(scene);
    nextScene_ = scene;
    cleanupOnSwap_ = false;
}

void Director::popScene()
{
    if (stack_.empty())
        return;
    stack_.pop_back();
    if (stack_.empty()) {
        end();
        return;
    }
    nextScene_ = stack_.back();
    cleanupOnSwap_ = true;
}

void Director::end()
{
    endRequested_ = true;
}

void Director::swapToNextScene()
{
    RefPtr<Scene> next = nextScene_;
    RefPtr<Scene> old = running_;
    if (next == old) {
        nextScene_ = nullptr;
        return;
    }
    // nextScene_ stays set while the old scene exits, so a transition can tell whether the scene
    // coming in is the one it was bringing.
    if (old && !next->isTransition()) {
        if (old->isRunning()) {
            if (!old->isTransition())
                old->onExitTransitionDidStart();
            old->onExit();
        }
        if (cleanupOnSwap_)
            old->cleanup();
    }
    // A transition coming in takes the old scene over: it runs the old scene's exit itself.
    running_ = next;
    if (nextScene_ == next)
        nextScene_ = nullptr;
    if (!next->isRunning()) {
        next->onEnter();
        if (!next->isTransition())
            next->onEnterTransitionDidFinish();
    }
}

void Director::takeDownScenes()
{
    nextScene_ = nullptr;
    if (running_ && running_->isRunning()) {
        if (!running_->isTransition())
            running_->onExitTransitionDidStart();
        running_->onExit();
    }
    if (running_)
        running_->cleanup();
    // Scenes below the top were exited when they were covered; clean them up too.
    for (RefPtr<Scene>& s : stack_)
        if (s && s != running_)
            s->cleanup();
    running_ = nullptr;
    stack_.clear();
}

// ---- services -----------------------------------------------------------------------------------------

void Director::setRenderer(Renderer* renderer)
{
    renderer_ = renderer;
    redrawNeeded_ = true;
    applyGeometryToRenderer();
}

void Director::reset()
{
    endRequested_ = false;
    takeDownScenes();
    ended_ = false;
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1.f);
    actionManager_->removeAllActions();
    touchDispatcher_->removeAllDelegates();
    touchDispatcher_->setDispatchEvents(true);
    keypadDispatcher_->removeAllDelegates();
    keypadDispatcher_->setDispatchEvents(true);
    scheduler_->scheduleUpdate(actionManager_.get(), toSelSchedule(&ActionManager::update), Scheduler::kPrioritySystem,
                               false);
    renderer_ = nullptr;
    frameSize_ = Size{640.f, 960.f};
    designSize_ = Size{640.f, 960.f};
    policy_ = ResolutionPolicy::FixedWidth;
    hostPolicy_.reset();
    relayout();
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    nextDeltaZero_ = false;
    deltaTime_ = 0.f;
    totalFrames_ = 0;
    framesDrawn_ = 0;
    redrawNeeded_ = true;
    cleanupOnSwap_ = true;
}

} // namespace zen
