#pragma once
// The electric pet bolt (type 7): strikes a random target at once, reaching from the pet.

#include "engine/base/RefPtr.h"
#include "game/run/CPetBullet.h"

namespace zen {
class Action;
class Animation;
} // namespace zen

/// An instant bolt: it never moves by itself; its body sits at the aim point for one contact.
/// Its ability fires three bolts instead of one (handled by the pet).
class CPetElectBullet : public CPetBullet {
public:
    /// Half-extent of the bolt's body box, metres.
    static constexpr float kBodyHalfExtent = 0.01f;

    /// A bolt for `pet`. Autoreleased; null (logged) when the picture is missing.
    static CPetElectBullet* create(CPet* pet, PetBulletType type, int speed);
    ~CPetElectBullet() override;
    /// Picture (drawn additively, anchor (0.5, 0)), speed and the pet's bullet animation.
    bool init(CPet* pet, PetBulletType type, int speed) override;

    /// The bolt animation (played once per strike); the setter retains the new one.
    virtual zen::Animation* getAnimation() const;
    virtual void setAnimation(zen::Animation* animation);

    /// Picks a random living monster above the hero's line, else the boss when the bolt is below
    /// it; stretches the bolt to it and moves the body to the aim point. False (hidden) without one.
    bool readyShoot() override;
    /// Does nothing: the bolt does not fly.
    void step(float dt, float x) override;
    /// Damage (with the attribute restriction against a boss); the bolt is not used up.
    void collideMonster(CMonster* monster) override;
    /// Nothing: the electric ability is the pet's three-bolt volley.
    void triggerAbility() override;
    /// Used up; also restores scale 1.
    void setUsed() override;
    /// True when invisible.
    bool removeable() override;
    /// Attaches the body and shrinks its box to 0.01 x 0.01 m.
    void setPhysicsBody(b2Body* body) override;

protected:
    CPetElectBullet() = default;
    friend class CPetBullet;

private:
    zen::RefPtr<zen::Animation> m_pAnimation; ///< retained
    zen::RefPtr<zen::Action> m_pStrike;       ///< the animation then hiding, reused by every strike
};
