#pragma once
// A pet flying beside the hero and shooting its own kind of bullet on its own timer.

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/data/GameEnums.h"
#include "game/run/CPhysicsObject.h"

namespace zen {
class Animation;
}

class CPetBullet;
class CPlayer;

/// A pet of the archive, a child of the hero (it never gets a body). Its values come from the
/// owned pet record and its pet type row, scaled by the pet's level.
class CPet : public CPhysicsObject {
public:
    /// Seconds per frame of the pet's own animation.
    static constexpr float kPetFrameDelay = 0.08f;
    /// Seconds per frame of the pet's bullet animation.
    static constexpr float kBulletFrameDelay = 0.03f;
    /// Bolts an electric pet fires when its ability triggers.
    static constexpr int kElectAbilityBolts = 3;

    /// The pet of owned pet id `id`. Autoreleased; null (logged) without its type row or frames.
    static CPet* creatWithId(int id);
    /// Reads the owned pet and its type row, starts the pet animation, loads the bullet sheet.
    bool initWithId(int id);
    /// Removes the bullet sheet and every bullet (active and pooled) from its parent.
    ~CPet() override;

    /// The retained bullet animation, or null when the pet has no bullet sheet.
    virtual zen::Animation* getBulletAnimation() const { return m_pBulletAnimation.get(); }

    /// One frame of dt game seconds: bullets fly, the shoot timer runs and the pet may shoot.
    void step(float dt);
    /// One shot (three bolts for an electric pet whose ability triggers).
    void shootBullet();
    /// A bullet from the pool (made fresh: no ability left, speed reset, visible) or a new one, with the
    /// pet's attribute, already appended to the active bullets; null on failure.
    CPetBullet* getBullet();
    /// Queues the bodies of every bullet of the pet for destruction.
    void queueBulletBodies();

    /// Owned pet id.
    int getPetId() const { return m_nPetId; }
    /// Level used by the formulas (never below 0).
    int getLevel() const { return m_nLevel; }
    /// The owned pet's ability is enabled (rare form).
    bool getAbilityEnabled() const { return m_bAbilityEnabled; }
    void setAbilityEnabled(bool on) { m_bAbilityEnabled = on; }
    /// Bullet type.
    PetBulletType getBulletType() const { return m_eBulletType; }
    /// Bullet attribute.
    BulletAttr getBulletAttr() const { return m_eBulletAttr; }
    /// Seconds between two shots.
    float getShootInterval() const { return m_fShootInterval; }
    void setShootInterval(float seconds) { m_fShootInterval = seconds; }
    /// Bullet speed, design units per second.
    int getBulletSpeed() const { return m_nBulletSpeed; }
    /// Bullet damage, hit points.
    int getDamage() const { return m_nDamage; }
    void setDamage(int damage) { m_nDamage = damage; }
    /// Probability 0..1 that a shot gets the type's ability.
    float getAbilityProb() const { return m_fAbilityProb; }
    void setAbilityProb(float prob) { m_fAbilityProb = prob; }
    /// Game seconds since the last shot.
    float getShootTime() const { return m_fShootTime; }
    void setShootTime(float seconds) { m_fShootTime = seconds; }
    /// Bullets in flight.
    const std::vector<zen::RefPtr<CPetBullet>>& getActiveBullets() const { return m_vBullets; }
    /// Parked bullets.
    const std::vector<zen::RefPtr<CPetBullet>>& getBulletPool() const { return m_vBulletPool; }

    /// Sheet of the bullet animation of a bullet type.
    static std::string bulletSheetName(PetBulletType type);

protected:
    CPet() = default;

private:
    /// The hero the pet flies with (its parent, else the object manager's hero), or null.
    CPlayer* owner() const;
    /// Places one bullet at the pet's muzzle and prepares it; null when no bullet could be made.
    CPetBullet* placeBullet();
    /// Parks a bullet and puts it into the pool.
    void parkBullet(CPetBullet* bullet);

    int m_nPetId = 0;
    int m_nLevel = 0;
    bool m_bAbilityEnabled = false;
    PetBulletType m_eBulletType = PET_BULLET_PLAIN1;
    BulletAttr m_eBulletAttr = BULLET_ATTR_NONE;
    float m_fShootInterval = 1;
    int m_nBulletSpeed = 0;
    int m_nDamage = 0;
    float m_fAbilityProb = 0;
    float m_fShootTime = 0;
    std::string m_strBulletSheet; ///< loaded bullet sheet, "" when none
    zen::RefPtr<zen::Animation> m_pBulletAnimation;
    std::vector<zen::RefPtr<CPetBullet>> m_vBullets;
    std::vector<zen::RefPtr<CPetBullet>> m_vBulletPool;
};
