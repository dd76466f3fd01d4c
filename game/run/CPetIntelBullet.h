#pragma once
// The homing pet bullet (type 5): turns towards the nearest monster, or the boss.

#include "engine/base/RefPtr.h"
#include "game/run/CPetBullet.h"

/// A homing bullet with a retained target and a flight angle (radians, pi/2 straight up).
/// Its ability makes it deadly.
class CPetIntelBullet : public CPetBullet {
public:
    /// Flight angle of a fresh bullet, radians (straight up).
    static constexpr float kUpAngle = 1.5707964f;

    /// A homing bullet for `pet`. Autoreleased; null (logged) when the picture is missing.
    static CPetIntelBullet* create(CPet* pet, PetBulletType type, int speed);
    ~CPetIntelBullet() override;

    /// Chooses the target: the nearest living monster above the hero's line, or the boss when it
    /// is above the bullet and nearer. False when there is none.
    bool readyShoot() override;
    /// Turns towards the target and moves by at most the remaining distance to it; dt seconds.
    void step(float dt, float x) override;
    /// Used up; also drops the target and points the bullet up again.
    void setUsed() override;
    /// True when invisible or outside the visible rectangle widened by twice its width on each side.
    bool removeable() override;

    /// The target, or null.
    CMonster* getTarget() const { return m_pTarget.get(); }
    /// Retains `target` as the new target (null drops it).
    void setTarget(CMonster* target);
    /// Flight angle, radians counter-clockwise from the x axis.
    float getAngle() const { return m_fAngle; }
    void setAngle(float radians) { m_fAngle = radians; }

protected:
    CPetIntelBullet() = default;
    friend class CPetBullet;

private:
    zen::RefPtr<CMonster> m_pTarget; ///< retained
    float m_fAngle = kUpAngle;
};
