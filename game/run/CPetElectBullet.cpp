/*
 * Strikes a target at once instead of flying. readyShoot() picks the target, stretches and turns
 * the picture to reach it, puts the body there and starts the strike animation. That animation
 * ends by hiding the bolt, and being hidden is what makes removeable() true and lets the pet pool
 * it.
 */
#include "game/run/CPetElectBullet.h"

#include <box2d/box2d.h>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/scene/Animation.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/run/CBoss.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPet.h"
#include "game/run/CPhysicsWorld.h"

CPetElectBullet* CPetElectBullet::create(CPet* pet, PetBulletType type, int speed)
{
    return build<CPetElectBullet>(pet, type, speed);
}

CPetElectBullet::~CPetElectBullet() = default;

bool CPetElectBullet::init(CPet* pet, PetBulletType type, int speed)
{
    if (!CPetBullet::init(pet, type, speed)) {
        return false;
    }
    setBlendFunc(zen::BlendFunc::additive());
    // The bottom centre stays at the muzzle, so scaling and rotating extend the bolt from the pet.
    setAnchorPoint(zen::Vec2{0.5f, 0.f});
    setHitEffect(false);
    if (pet) {
        setAnimation(pet->getBulletAnimation());
    }
    return true;
}

zen::Animation* CPetElectBullet::getAnimation() const
{
    return m_pAnimation.get();
}

void CPetElectBullet::setAnimation(zen::Animation* animation)
{
    m_pAnimation = animation;
    // One strike action per bolt, built once: a strike then allocates nothing.
    zen::Animate* strike = animation ? zen::Animate::create(animation) : nullptr;
    m_pStrike = strike ? zen::Sequence::create(strike, zen::Hide::create()) : nullptr;
}

void CPetElectBullet::setPhysicsBody(b2Body* body)
{
    CPetBullet::setPhysicsBody(body);
    if (body) {
        // Converts the half-extent from metres to design units for setBoxShape().
        const float half = kBodyHalfExtent * kPtmRatio;
        CPhysicsWorld::setBoxShape(body, half, half);
    }
}

bool CPetElectBullet::readyShoot()
{
    CMonster* target = nullptr;
    if (CObjectManager::hasSharedManager()) {
        CObjectManager* manager = CObjectManager::sharedManager();
        const float line = static_cast<float>(CArchiveUtil::GlobalConfig.playerOffset);
        // Two passes pick a uniform candidate without building a list.
        int count = 0;
        for (const auto& monster : manager->getMonsters()) {
            if (monster->isAlive() && monster->getPositionY() > line) {
                ++count;
            }
        }
        if (count > 0) {
            int pick = randomIntBetween(0, count - 1);
            for (const auto& monster : manager->getMonsters()) {
                // The condition must match the counting pass, or the pick could run past the last
                // candidate. The countdown moves only on candidates: with pick 1 the first one
                // lowers it to 0 and the second is taken.
                if (monster->isAlive() && monster->getPositionY() > line && pick-- == 0) {
                    target = monster.get();
                    break;
                }
            }
        } else if (CBoss* boss = manager->getBoss()) {
            // The boss is considered only when no monster qualifies.
            if (getPositionY() < boss->getPositionY()) {
                target = boss;
            }
        }
    }
    if (!target) {
        setVisible(false);
        return false;
    }

    const zen::Vec2 from = getPosition();
    const zen::Vec2 to = target->getPosition();
    const float interval = static_cast<float>(zen::Director::getInstance()->getAnimationInterval());
    // The body is aimed one frame of movement below the target: y 600 with speed 120 at 1/60 s
    // gives 598. The picture still points at the current position.
    const zen::Vec2 aim{to.x, to.y - target->getSpeed() * interval};
    const zen::Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float height = getContentSize().height;
    // For an offset of (300, 400) the length is 500, so a picture 250 high gets scale 2. The
    // rotation below is then 90 - 53.1 = 36.9 degrees; a target straight above gives 0.
    setScaleY(height > 0 ? length / height : 1.f);
    // The rotation moves the body with the sprite, so the body goes to the aim point afterwards.
    setRotation(90.f - std::atan2(d.y, d.x) * kRadToDeg);
    if (m_pPhysicsBody) {
        m_pPhysicsBody->SetTransform(b2Vec2(aim.x * kMetresPerUnit, aim.y * kMetresPerUnit),
                                     m_pPhysicsBody->GetAngle());
    }
    // The same strike action is run again for every shot, so an earlier run must be stopped first.
    stopAllActions();
    if (m_pStrike) {
        runAction(m_pStrike);
    } else {
        // With no animation nothing would hide the bolt later, so it is hidden now. The result is
        // still true, and the pet does not retry.
        setVisible(false);
    }
    return true;
}

void CPetElectBullet::step(float dt, float x)
{
    (void)dt;
    (void)x;
}

void CPetElectBullet::collideMonster(CMonster* monster)
{
    if (!monster) {
        return;
    }
    monster->beinjure(static_cast<int>(getDamageWithBuff(monster, monster->isBoss())));
}

void CPetElectBullet::triggerAbility()
{
    // The electric ability is the three-bolt volley, which the pet fires itself.
}

void CPetElectBullet::setUsed()
{
    CPetBullet::setUsed();
    // readyShoot() stretched the bolt to its last target's distance.
    setScale(1.f);
}

bool CPetElectBullet::removeable()
{
    return !isVisible();
}
