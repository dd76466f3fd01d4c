#pragma once
// The falling projectile of the warning volleys: drops straight down with the stage's
// missile speed plus the scroll, explodes on the hero or a skill bullet.

#include "engine/base/RefPtr.h"
#include "game/run/CPhysicsObject.h"

namespace zen {
class Action;
class Animation;
class ParticleSystem;
} // namespace zen

/// A pooled missile. It is free for launchMissile while it has no parent node; a hidden
/// missile has exploded and neither hurts nor can be hit.
class CMissile : public CPhysicsObject {
public:
    /// Seconds per frame of the missile's looping animation.
    static constexpr float kFrameDelay = 0.1f;

    /// A missile with its tail and animation. Autoreleased; null (logged) when a part is missing.
    static CMissile* create();
    /// First frame "missile_1.png", tail particle, looping animation; false when one is missing.
    bool init() override;
    ~CMissile() override;

    /// Still counts for the current wave when it crosses the wave trigger.
    virtual bool getCountable() const { return m_bCountable; }
    virtual void setCountable(bool countable) { m_bCountable = countable; }

    /// Entering the scene adds the tail and runs the animation forever.
    void onEnter() override;
    /// Leaving the scene removes the tail.
    void onExit() override;

    /// Falls by the object manager's missile offset for dt seconds.
    void step(float dt);
    /// Hidden, with an explosion and its sound.
    void explode();
    /// Back to the pool: off the display, visible, countable, body parked.
    void recycle();

    /// The tail particle (retained).
    zen::ParticleSystem* getTail() const { return m_pTail.get(); }
    /// The looping animation (retained).
    zen::Animation* getAnimation() const { return m_pAnimation.get(); }

protected:
    CMissile() = default;

    zen::RefPtr<zen::ParticleSystem> m_pTail;
    zen::RefPtr<zen::Animation> m_pAnimation;
    zen::RefPtr<zen::Action> m_pAnimationLoop; ///< the animation repeated forever, reused
    bool m_bCountable = true;
};
