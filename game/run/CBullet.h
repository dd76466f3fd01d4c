#pragma once
// The hero's projectile and the base of every pet bullet: flies straight up, hits monsters
// and the boss through the contact listener and works out its damage.

#include <string>

#include "game/data/GameEnums.h"
#include "game/run/CPhysicsObject.h"

class CMonster;

/// A pooled bullet. A visible bullet is in flight; a hidden bullet that is not a skill bullet
/// is used up. Skill bullets are invisible, three times as fast and pierce every monster.
class CBullet : public CPhysicsObject {
public:
    /// Position a recycled bullet is parked at, design units (both coordinates).
    static constexpr float kParkedCoordinate = -2147483648.f;
    /// Speed factor of a skill bullet.
    static constexpr float kSkillSpeedFactor = 3.f;

    /// A bullet showing "game/bullet/bullet<actor>_<level>.webp" rising at `speed` design units
    /// per second. Autoreleased; null (logged) when the picture cannot be loaded.
    static CBullet* create(int actor, int level, int speed);
    /// Loads the picture of actor and level numbers and sets the speed; false when it cannot be loaded.
    bool init(int actor, int level, int speed);

    /// Moves to (x, y + speed / time scale x (3 for a skill bullet) x dt); dt in seconds.
    virtual void step(float dt, float x);
    /// Hides the bullet and clears the skill and deadly flags (the bullet is used up).
    virtual void setUsed();
    /// The hit on a living monster or boss: damage, hit spark, used up unless a skill bullet.
    virtual void collideMonster(CMonster* monster);
    /// True once the lower edge is above the visible top, or when the bullet is used up.
    virtual bool removeable();
    /// Upward speed, design units per second.
    virtual float getSpeed() const { return m_fSpeed; }
    virtual void setSpeed(float speed) { m_fSpeed = speed; }
    /// Damage before buffs, hit points.
    virtual float getDamage() const { return m_fDamage; }
    virtual void setDamage(float damage) { m_fDamage = damage; }
    /// Elemental attribute of the bullet.
    virtual BulletAttr getBulletAttr() const { return m_eBulletAttr; }
    virtual void setBulletAttr(BulletAttr attr) { m_eBulletAttr = attr; }
    /// A skill beam bullet (invisible, fast, piercing).
    virtual bool getIsSkill() const { return m_bIsSkill; }
    virtual void setIsSkill(bool skill) { m_bIsSkill = skill; }
    /// A hit shows the monster's hit spark.
    virtual bool getHitEffect() const { return m_bHitEffect; }
    virtual void setHitEffect(bool effect) { m_bHitEffect = effect; }
    /// A deadly (critical) shot: kills a normal monster outright.
    virtual bool getDeady() const { return m_bDeady; }
    virtual void setDeady(bool deadly) { m_bDeady = deadly; }

    /// Position in design units; the z-order becomes the integer part of -y so lower bullets draw on top.
    void setPosition(const zen::Vec2& p) override;
    using zen::Node::setPosition;

    /// True when the bullet is invisible and not a skill bullet.
    bool isUsed() const { return !isVisible() && !m_bIsSkill; }
    /// Damage against `monster`: against a boss raised by the attribute restriction (never lowered),
    /// against a monster its full max hp for a deadly non-skill shot; hit points (not truncated).
    float getDamageWithBuff(const CMonster* monster, bool isBoss) const;

    /// Picture of a hero bullet for actor and level numbers (both 1-based).
    static std::string imageName(int actor, int level);

protected:
    CBullet() = default;
    /// Shows the picture `image` and sets the speed; false (logged) when it cannot be loaded.
    bool initWithImage(const std::string& image, float speed);
    /// The object manager's time scale (1 without a manager).
    static float currentTimeScale();

    float m_fSpeed = 0;  ///< design units per second
    float m_fDamage = 0; ///< hit points before buffs
    BulletAttr m_eBulletAttr = BULLET_ATTR_NONE;
    bool m_bIsSkill = false;
    bool m_bHitEffect = true;
    bool m_bDeady = false;
};
