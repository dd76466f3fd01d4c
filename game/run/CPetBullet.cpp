/*
 * Supplies the plain pet bullet and the defaults that the special types override. It counts every
 * shot as having a target, so the pet fires it even at an empty screen.
 */
#include "game/run/CPetBullet.h"

#include <cstdio>

#include "game/app/CDisplay.h"

CPetBullet* CPetBullet::create(CPet* pet, PetBulletType type, int speed)
{
    return build<CPetBullet>(pet, type, speed);
}

std::string CPetBullet::imageName(PetBulletType type)
{
    char name[64];
    std::snprintf(name, sizeof name, "game/pet/pet_bullet%d.png", static_cast<int>(type) + 1);
    return name;
}

bool CPetBullet::init(CPet* pet, PetBulletType type, int speed)
{
    m_pPet = pet;
    m_eType = type;
    return initWithImage(imageName(type), static_cast<float>(speed));
}

bool CPetBullet::readyShoot()
{
    return true;
}

void CPetBullet::triggerAbility()
{
    setDeady(true);
}

bool CPetBullet::removeable()
{
    if (!isVisible()) {
        return true;
    }
    // Tests the position, not the picture's edges; a bullet exactly on the border stays.
    const zen::Vec2& p = getPosition();
    return p.x < CDisplay::left || p.x > CDisplay::right || p.y < CDisplay::bottom || p.y > CDisplay::top;
}
