#pragma once
// The frame-animation action: shows an animation's frames on a sprite over time.

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"

namespace zen {

class Sprite;

/// Plays an Animation on a Sprite target: the duration is one loop's duration × the loop count;
/// each frame shows for its share of a loop; the action finishes when the last frame's time ends.
/// When the animation asks for it, the sprite gets back the frame it had before once the action
/// stops (finished or stopped early). Subclasses may override update and call Animate::update first.
class Animate : public ActionInterval {
public:
    /// An action playing `animation`; null (logged) without one.
    static Animate* create(Animation* animation);

    /// The animation played.
    Animation* getAnimation() const { return animation_.get(); }
    /// Plays `animation` from the next start on (the duration follows it), so one action can serve
    /// animation after animation; false (logged) without one or while the action runs.
    bool setAnimation(Animation* animation);
    /// Index of the frame shown last (-1 before any).
    int getCurrentFrameIndex() const { return currentFrame_; }

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;
    /// Takes `animation` and sets the duration from it; false without one.
    bool initWithAnimation(Animation* animation);
    /// The target as a sprite, or null when it is not one.
    Sprite* targetSprite() const;

private:
    RefPtr<Animation> animation_;
    std::vector<float> starts_; // start of each frame as a fraction of one loop
    int currentFrame_ = -1;
    // What the sprite showed before, for restoring.
    RefPtr<SpriteFrame> originalFrame_;
    bool hadOriginal_ = false;
};

} // namespace zen
