/*
 * Builds a bullet from its picture, moves it up each step and turns a hit into damage on a
 * monster. collideMonster gets the amount from getDamageWithBuff, hands it to the monster and then
 * retires the bullet through setUsed unless it is a skill bullet. No field records that a bullet
 * is used up: it follows from visibility and the skill flag, so setUsed has to change both.
 */
#include "game/run/CBullet.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"

CBullet* CBullet::create(int actor, int level, int speed)
{
    auto* bullet = new CBullet();
    if (!bullet->init(actor, level, speed)) {
        delete bullet;
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}

std::string CBullet::imageName(int actor, int level)
{
    char name[64];
    std::snprintf(name, sizeof name, "game/bullet/bullet%d_%d.webp", actor, level);
    return name;
}

bool CBullet::init(int actor, int level, int speed)
{
    return initWithImage(imageName(actor, level), static_cast<float>(speed));
}

bool CBullet::initWithImage(const std::string& image, float speed)
{
    zen::Texture2D* texture = zen::TextureCache::instance().addImage(image);
    if (!texture) {
        zen::log("Bullet picture %s cannot be loaded.", image.c_str());
        return false;
    }
    zen::Rect rect{0, 0, texture->getContentSize().width, texture->getContentSize().height};
    if (!initWithTexture(texture, rect)) {
        return false;
    }
    m_fSpeed = speed;
    return true;
}

float CBullet::currentTimeScale()
{
    if (!CObjectManager::hasSharedManager()) {
        return 1.f;
    }
    const float scale = CObjectManager::sharedManager()->getTimeScale();
    // step divides by this value, so a zero or negative scale falls back to 1.
    return scale > 0 ? scale : 1.f;
}

void CBullet::step(float dt, float x)
{
    const float factor = m_bIsSkill ? kSkillSpeedFactor : 1.f;
    // Dividing by the time scale lengthens the move as the scale drops: speed 600, scale 0.5 and
    // dt 0.1 give 120 units, or 360 for a skill bullet.
    setLocation(x, getPositionY() + m_fSpeed / currentTimeScale() * factor * dt);
}

void CBullet::setUsed()
{
    setVisible(false);
    m_bIsSkill = false;
    m_bDeady = false;
}

void CBullet::collideMonster(CMonster* monster)
{
    if (!monster) {
        return;
    }
    // The fraction is cut off, so 12.7 takes 12 hit points. This must run before setUsed, which
    // clears the deadly flag.
    const int damage = static_cast<int>(getDamageWithBuff(monster, monster->isBoss()));
    monster->beinjure(damage);
    if (m_bHitEffect) {
        monster->collideBullet(getPosition());
    }
    if (!m_bIsSkill) {
        setUsed();
    }
}

bool CBullet::removeable()
{
    // With y 100, height 40 and anchor 0.5 the lower edge is 80.
    const float lowerEdge = getPositionY() - getContentSize().height * getAnchorPoint().y;
    if (lowerEdge > CDisplay::top) {
        return true;
    }
    return isUsed();
}

void CBullet::setPosition(const zen::Vec2& p)
{
    CPhysicsObject::setPosition(p);
    // Parked bullets sit at -2^31, whose negation does not fit an int.
    const float z = std::trunc(-p.y);
    // INT_MAX rounds up to 2^31 as a float, hence the comparison with >=; converting a float
    // outside the int range is undefined.
    setZOrder(z >= static_cast<float>(INT_MAX)   ? INT_MAX
              : z <= static_cast<float>(INT_MIN) ? INT_MIN
                                                 : static_cast<int>(z));
}

float CBullet::getDamageWithBuff(const CMonster* monster, bool isBoss) const
{
    if (!monster) {
        return m_fDamage;
    }
    if (isBoss) {
        // Restrictions only ever raise the damage; a deadly shot means nothing to a boss.
        const float r = CArchiveUtil::sharedArchive()->getAttributeRestriction(m_eBulletAttr,
                                                                               monster->getMonsterAttr());
        return r > 1.f ? m_fDamage * r : m_fDamage;
    }
    if (m_bDeady && !m_bIsSkill) {
        return static_cast<float>(monster->getMaxHp());
    }
    return m_fDamage;
}
