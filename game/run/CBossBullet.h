#pragma once
// A bullet of the boss: flies in a straight line at its shoot angle until it leaves the
// visible rectangle or touches the hero.

#include "game/run/CPhysicsObject.h"

/// A boss bullet. Speed in design units per second; the shoot angle in radians, 0 straight
/// down, positive to the left. A hidden boss bullet is spent.
class CBossBullet : public CPhysicsObject {
public:
    /// Picture of every boss bullet.
    static constexpr const char* kImage = "game/monster/boss_bullet.png";
    /// Where a spent bullet is parked, design units (x; y is its negative).
    static constexpr float kParkedCoordinate = 2147483648.f;

    /// A boss bullet at rest. Autoreleased; null (logged) when the picture cannot be loaded.
    static CBossBullet* create();
    /// Shows the picture; speed, angle and damage 0; false when the picture cannot be loaded.
    bool init() override;

    /// Speed, design units per second.
    virtual float getSpeed() const { return m_fSpeed; }
    virtual void setSpeed(float speed) { m_fSpeed = speed; }
    /// Flight direction, radians (0 down, positive to the left).
    virtual float getShootAngle() const { return m_fShootAngle; }
    virtual void setShootAngle(float radians) { m_fShootAngle = radians; }
    /// Damage carried (hit points; the hero is hit whatever the value).
    virtual float getDamage() const { return m_fDamage; }
    virtual void setDamage(float damage) { m_fDamage = damage; }

    /// One frame of dt seconds: flies while visible inside the visible rectangle, else hides and parks.
    void tick(float dt);

protected:
    CBossBullet() = default;

    float m_fSpeed = 0;
    float m_fShootAngle = 0;
    float m_fDamage = 0;
};
