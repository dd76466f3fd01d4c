#pragma once
// A pet's bullet: flies straight up like a hero bullet; the base of the homing, freezing,
// electric and exploding pet bullets.

#include "game/run/CBullet.h"

class CPet;

/// A plain pet bullet (types 0 to 4): its ability makes it deadly.
class CPetBullet : public CBullet {
public:
    /// A bullet of `type` for `pet` flying at `speed` design units per second, showing
    /// "game/pet/pet_bullet<type + 1>.png". Autoreleased; null (logged) when the picture is missing.
    static CPetBullet* create(CPet* pet, PetBulletType type, int speed);
    /// Loads the picture of the type and sets the speed; false when it cannot be loaded.
    virtual bool init(CPet* pet, PetBulletType type, int speed);
    /// Prepares a shot once the bullet has been placed; false when the shot found no target.
    virtual bool readyShoot();
    /// The type's ability (plain bullets: the shot becomes deadly).
    virtual void triggerAbility();

    /// True when invisible or outside the visible rectangle.
    bool removeable() override;

    /// The pet that fired the bullet (not retained; the pet owns its bullets).
    CPet* getPet() const { return m_pPet; }
    /// The bullet type.
    PetBulletType getType() const { return m_eType; }

    /// Picture of a pet bullet type.
    static std::string imageName(PetBulletType type);

protected:
    CPetBullet() = default;
    /// Builds an autoreleased bullet of class T (T::init(pet, type, speed)); null on failure.
    template <class T>
    static T* build(CPet* pet, PetBulletType type, int speed)
    {
        T* bullet = new T();
        if (!bullet->init(pet, type, speed)) {
            delete bullet;
            return nullptr;
        }
        bullet->autorelease();
        return bullet;
    }

    CPet* m_pPet = nullptr;
    PetBulletType m_eType = PET_BULLET_PLAIN1;
};
