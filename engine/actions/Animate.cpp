/*
 * Plays an animation by turning progress into a frame index. Initialisation turns the frames'
 * delay units into start fractions of one loop, and update looks up the current fraction among
 * them. Starting may capture what the sprite shows, and stopping puts that back.
 */
#include "engine/actions/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <cmath>

namespace zen {

Animate* Animate::create(Animation* animation)
{
    if (!animation) {
        log("Cannot animate without an animation.");
        return nullptr;
    }
    auto* a = new Animate();
    if (!a->initWithAnimation(animation)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool Animate::initWithAnimation(Animation* animation)
{
    if (!animation)
        return false;
    animation_ = animation;
    // The duration spans all loops, while starts_ below covers a single one.
    initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    starts_.clear();
    const float total = animation->getTotalDelayUnits();
    float acc = 0.f;
    for (const AnimationFrame& f : animation->getFrames()) {
        // Delay units 1, 2 and 1 give starts 0, 0.25 and 0.75. If the total is 0, every start is 0
        // and update picks the last frame.
        starts_.push_back(total > 0.f ? acc / total : 0.f);
        acc += f.delayUnits;
    }
    return true;
}

bool Animate::setAnimation(Animation* animation)
{
    if (!animation) {
        log("Cannot animate without an animation.");
        return false;
    }
    if (isRunning()) {
        log("A running frame animation cannot change its animation.");
        return false;
    }
    // The frame starts keep their room, so switching among animations allocates nothing.
    return initWithAnimation(animation);
}

Animate* Animate::clone() const
{
    return create(animation_.get());
}

Sprite* Animate::targetSprite() const
{
    return dynamic_cast<Sprite*>(getTarget());
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update after a start always sets a frame.
    currentFrame_ = -1;
    originalFrame_ = nullptr;
    hadOriginal_ = false;
    Sprite* sprite = targetSprite();
    if (!sprite) {
        log("A frame animation needs a sprite to play on.");
        return;
    }
    if (animation_->getRestoreOriginalFrame()) {
        // Sprites shown from a texture rectangle have no frame object: capture one.
        if (sprite->getDisplayFrame())
            originalFrame_ = sprite->getDisplayFrame();
        else if (sprite->getTexture())
            originalFrame_ = SpriteFrame::create(sprite->getTexture(), sprite->getTextureRect(), Vec2{},
                                                 sprite->getContentSize());
        // Set even if the sprite had neither frame nor texture, so that stop knows to make it
        // blank again.
        hadOriginal_ = true;
    }
}

void Animate::stop()
{
    // Must run before the base stop, which unbinds the target that targetSprite reads.
    if (Sprite* sprite = targetSprite(); sprite && hadOriginal_) {
        if (originalFrame_) {
            sprite->setDisplayFrame(originalFrame_.get());
        } else {
            sprite->setTexture(nullptr);
            sprite->setTextureRect(Rect());
        }
    }
    originalFrame_ = nullptr;
    hadOriginal_ = false;
    ActionInterval::stop();
}

void Animate::update(float t)
{
    Sprite* sprite = targetSprite();
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty())
        return;
    const unsigned loops = animation_->getLoops();
    float local = t;
    if (loops > 1) {
        // Progress within the current loop; the very end shows the last loop's last frame.
        float scaled = t * static_cast<float>(loops);
        // With 3 loops, t = 0.5 scales to 1.5 and gives 0.5 within the second loop. At t = 1 the
        // fraction would wrap to 0 and show the first frame, hence the separate case.
        local = t >= 1.f ? 1.f : scaled - std::floor(scaled);
    }
    int index = 0;
    if (local >= 1.f) {
        index = static_cast<int>(frames.size()) - 1;
    } else {
        // The last start not beyond local wins: with starts 0, 0.25 and 0.75, local 0.5 gives
        // index 1.
        for (std::size_t i = 0; i < starts_.size(); ++i)
            if (starts_[i] <= local)
                index = static_cast<int>(i);
    }
    if (index != currentFrame_) {
        currentFrame_ = index;
        sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)].frame.get());
    }
}

} // namespace zen
