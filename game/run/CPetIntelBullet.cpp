/*
 * Steers a bullet towards the nearest target. readyShoot() chooses it once per shot; step() then
 * turns towards it every frame and lets go of it when it dies or leaves the scene. No new target
 * is sought in flight.
 */
#include "game/run/CPetIntelBullet.h"

#include <algorithm>
#include <cmath>

#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/run/CBoss.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"

namespace {

/// c limited so that it does not carry the bullet past the remaining distance r.
float limitTo(float c, float r)
{
    // A step of 12 with 5 left becomes 5, and -12 with -5 left becomes -5. A step pointing away
    // from the goal is returned unchanged.
    if (c > 0 && r >= 0) {
        return std::min(c, r);
    }
    if (c < 0 && r <= 0) {
        return std::max(c, r);
    }
    return c;
}

float squaredDistance(const zen::Vec2& a, const zen::Vec2& b)
{
    // Squared distances order the same way as real ones, so no root is needed.
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

CPetIntelBullet* CPetIntelBullet::create(CPet* pet, PetBulletType type, int speed)
{
    return build<CPetIntelBullet>(pet, type, speed);
}

CPetIntelBullet::~CPetIntelBullet() = default;

void CPetIntelBullet::setTarget(CMonster* target)
{
    m_pTarget = target;
}

bool CPetIntelBullet::readyShoot()
{
    m_fAngle = kUpAngle;
    m_pTarget = nullptr;
    if (!CObjectManager::hasSharedManager()) {
        return false;
    }
    CObjectManager* manager = CObjectManager::sharedManager();
    const zen::Vec2 here = getPosition();
    const float line = static_cast<float>(CArchiveUtil::GlobalConfig.playerOffset);
    CMonster* best = nullptr;
    float bestDistance = 0;
    for (const auto& monster : manager->getMonsters()) {
        if (!monster->isAlive() || monster->getPositionY() <= line) {
            continue;
        }
        const float d = squaredDistance(monster->getPosition(), here);
        // On equal distances the earlier monster stays; the boss below must also be strictly
        // nearer to replace it.
        if (!best || d < bestDistance) {
            best = monster.get();
            bestDistance = d;
        }
    }
    if (CBoss* boss = manager->getBoss()) {
        if (boss->getPositionY() > here.y && (!best || squaredDistance(boss->getPosition(), here) < bestDistance)) {
            best = boss;
        }
    }
    m_pTarget = best;
    return best != nullptr;
}

void CPetIntelBullet::step(float dt, float x)
{
    (void)x;
    if (m_pTarget) {
        const zen::Vec2 d = m_pTarget->getPosition() - getPosition();
        m_fAngle = std::atan2(d.y, d.x);
        // Checked after the angle is updated, so the last heading remains when the target is
        // dropped.
        if (!m_pTarget->isAlive() || !m_pTarget->getParent()) {
            m_pTarget = nullptr;
        }
    }
    // Without a target the goal shares the bullet's x, so limitTo() cuts the sideways part to
    // zero. It lies above the top edge, because a goal on the edge would stop the bullet before
    // removeable() turns true.
    const zen::Vec2 goal = m_pTarget ? m_pTarget->getPosition()
                                     : zen::Vec2{getPositionX(), CDisplay::top + getContentSize().height};
    // Speed 600 at time scale 2 over 0.02 s gives 6 units.
    const float s = m_fSpeed / currentTimeScale() * dt;
    const zen::Vec2 rest = goal - getPosition();
    const float sx = limitTo(s * std::cos(m_fAngle), rest.x);
    const float sy = limitTo(s * std::sin(m_fAngle), rest.y);
    setLocation(getPositionX() + sx, getPositionY() + sy);
    setRotation(90.f - m_fAngle * kRadToDeg);
}

void CPetIntelBullet::setUsed()
{
    CPetBullet::setUsed();
    m_pTarget = nullptr;
    m_fAngle = kUpAngle;
}

bool CPetIntelBullet::removeable()
{
    if (!isVisible()) {
        return true;
    }
    const zen::Vec2& p = getPosition();
    // The side margin lets a homing bullet swing out and come back: a width of 20 allows 40 units.
    const float margin = 2.f * getContentSize().width;
    return p.x < CDisplay::left - margin || p.x > CDisplay::right + margin || p.y < CDisplay::bottom ||
           p.y > CDisplay::top;
}
