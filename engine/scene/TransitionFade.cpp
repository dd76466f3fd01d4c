/*
 * Runs a scene change as a scene of its own, which holds the old and the new scene by reference
 * rather than as children and has a colour layer as its child. onEnter starts the incoming scene
 * and turns input off, update moves the cover's opacity and swaps the scene shown at the halfway
 * point, and the last update hands the incoming scene to the director. onExit then settles both
 * scenes, whether the fade ran out or was cut short, and turns input back on.
 */
#include "engine/scene/TransitionFade.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TimeTolerance.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"

#include <algorithm>

namespace zen {

TransitionFade::TransitionFade() = default;
TransitionFade::~TransitionFade() = default;

TransitionFade* TransitionFade::create(float duration, Scene* scene)
{
    return create(duration, scene, Color3B::black());
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    TransitionFade* t = new TransitionFade();
    if (t->initWithDuration(duration, scene, color)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color)
{
    if (!scene) {
        log("Cannot fade to a null scene.");
        return false;
    }
    if (scene->isTransition()) {
        log("Cannot fade to a scene that is itself a transition.");
        return false;
    }
    if (!Scene::init())
        return false;
    // A negative duration becomes 0, which lets the first update end the fade.
    duration_ = std::max(0.f, duration);
    in_ = scene;
    // When the target is already the running scene, out_ stays null so that one scene is not both
    // faded out and brought in.
    Scene* running = Director::getInstance()->getRunningScene();
    if (running && running != scene)
        out_ = running;
    cover_ = LayerColor::create(Color4B{color, 0});
    if (!cover_)
        return false;
    addChild(cover_, 0);
    return true;
}

uint8_t TransitionFade::getCoverOpacity() const
{
    return cover_ ? cover_->getOpacity() : 0;
}

void TransitionFade::setDispatching(bool on)
{
    Director* d = Director::getInstance();
    d->getTouchDispatcher()->setDispatchEvents(on);
    d->getKeypadDispatcher()->setDispatchEvents(on);
}

void TransitionFade::onEnter()
{
    Scene::onEnter();
    // The scene captured at creation may have been replaced before this fade came on screen.
    if (out_ && !out_->isRunning())
        out_ = nullptr;
    if (in_->isRunning()) {
        log("The scene to fade to is already running.");
    }
    elapsed_ = 0.0;
    showingIn_ = out_ == nullptr;
    finishing_ = false;
    cover_->setOpacity(out_ ? 0 : 255);
    setDispatching(false);
    if (out_)
        out_->onExitTransitionDidStart();
    if (!in_->isRunning())
        in_->onEnter();
    scheduleUpdate();
}

void TransitionFade::update(float dt)
{
    if (finishing_)
        return;
    elapsed_ += dt;
    const double half = duration_ * 0.5;
    if (!showingIn_ && elapsed_ >= half - kTimeTolerance)
        showingIn_ = true;
    // With a duration of 1 s, half is 0.5: at 0.25 s cover is 0.5 and the opacity 128, at 0.5 s it
    // is 255, and at 0.75 s it is 128 again. The end test comes first, so a zero duration never
    // divides by a zero half.
    double cover;
    if (elapsed_ >= duration_ - kTimeTolerance)
        cover = 0.0;
    else if (elapsed_ < half)
        cover = elapsed_ / half;
    else
        cover = 1.0 - (elapsed_ - half) / half;
    cover_->setOpacity(static_cast<uint8_t>(std::clamp(cover, 0.0, 1.0) * 255.0 + 0.5));
    if (elapsed_ >= duration_ - kTimeTolerance) {
        finishing_ = true;
        unscheduleUpdate();
        Director::getInstance()->replaceScene(in_.get());
    }
}

void TransitionFade::onExit()
{
    Scene::onExit();
    // The director's next scene tells a finished fade, which asked for in_, from one that was
    // replaced by another scene.
    const bool completing = Director::getInstance()->getNextScene() == in_.get();
    if (out_) {
        if (out_->isRunning())
            out_->onExit();
        out_->cleanup();
        out_ = nullptr;
    }
    if (completing) {
        in_->onEnterTransitionDidFinish();
    } else if (in_->isRunning()) {
        // Replaced before the fade ended: the scene it was bringing never becomes the running one.
        in_->onExitTransitionDidStart();
        in_->onExit();
        in_->cleanup();
    }
    setDispatching(true);
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!visible_)
        return;
    // The shown scene is not a child, so it has to be visited here, and before Scene::visit, which
    // draws the cover over it.
    Scene* shown = showingIn_ ? in_.get() : out_.get();
    if (shown)
        shown->visit(renderer, parentToWorld);
    Scene::visit(renderer, parentToWorld);
}

void TransitionFade::visitWithoutDrawing()
{
    if (!visible_)
        return;
    Scene* shown = showingIn_ ? in_.get() : out_.get();
    if (shown)
        shown->visitWithoutDrawing();
    Scene::visitWithoutDrawing();
}

} // namespace zen
