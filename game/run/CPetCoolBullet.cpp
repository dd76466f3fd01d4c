/*
 * Slows what the bullet hits, then damages the struck monster and uses the bullet up.
 * triggerAbility() sets a flag that widens the slowing to a row, and setUsed() clears it, so a
 * pooled bullet starts without it.
 */
#include "game/run/CPetCoolBullet.h"

#include <cmath>

#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"

CPetCoolBullet* CPetCoolBullet::create(CPet* pet, PetBulletType type, int speed)
{
    return build<CPetCoolBullet>(pet, type, speed);
}

void CPetCoolBullet::collideMonster(CMonster* monster)
{
    // The boss cannot be frozen: the bullet flies on through it.
    if (!monster || monster->isBoss() || !monster->isAlive()) {
        return;
    }
    if (m_bArea && CObjectManager::hasSharedManager()) {
        const float y = monster->getPositionY();
        for (const auto& other : CObjectManager::sharedManager()->getMonsters()) {
            // With the struck monster at y 300, monsters from 290 to 310 are slowed; only the
            // struck one is damaged.
            if (std::fabs(other->getPositionY() - y) <= kRowRange) {
                other->setSlowFactor(kFreezeFactor, kFreezeSeconds);
            }
        }
    } else {
        monster->setSlowFactor(kFreezeFactor, kFreezeSeconds);
    }
    monster->beinjure(static_cast<int>(getDamageWithBuff(monster, false)));
    setUsed();
}

void CPetCoolBullet::setUsed()
{
    CPetBullet::setUsed();
    m_bArea = false;
}

void CPetCoolBullet::triggerAbility()
{
    m_bArea = true;
}
