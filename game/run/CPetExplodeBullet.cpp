/*
 * Deals the hit and then asks the front layer for an explosion effect. The area flag set by
 * triggerAbility() turns the single hit into a row hit; that branch leaves the flag set, so
 * further contacts hit rows too until setUsed() clears it.
 */
#include "game/run/CPetExplodeBullet.h"

#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CGameLayer.h"

CPetExplodeBullet* CPetExplodeBullet::create(CPet* pet, PetBulletType type, int speed)
{
    return build<CPetExplodeBullet>(pet, type, speed);
}

void CPetExplodeBullet::collideMonster(CMonster* monster)
{
    if (!monster || !monster->isAlive()) {
        return;
    }
    // Read before the hit, so the effect appears at the point of contact whatever the hit does to
    // the bullet.
    const zen::Vec2 where = getPosition();
    if (m_bArea) {
        // The row takes the hit (the boss is not among the monsters) and the bullet flies on.
        if (CObjectManager::hasSharedManager()) {
            // The damage is worked out once, against the struck monster, and that value is passed
            // for the whole row.
            CObjectManager::sharedManager()->hitMonsterOnDisplay(monster->getPositionY(),
                                                                 monster->getContentSize().height / 2,
                                                                 static_cast<int>(getDamageWithBuff(monster, false)));
        }
    } else {
        CPetBullet::collideMonster(monster);
    }
    CGameLayer* layer = CObjectManager::hasSharedManager() ? CObjectManager::sharedManager()->getGameLayer() : nullptr;
    if (CFrontStaticLayer* front = layer ? layer->getFrontStaticLayer() : nullptr) {
        front->monsterHitPetExplodeBullet(where);
    }
}

void CPetExplodeBullet::setUsed()
{
    CPetBullet::setUsed();
    m_bArea = false;
}

void CPetExplodeBullet::triggerAbility()
{
    m_bArea = true;
}
