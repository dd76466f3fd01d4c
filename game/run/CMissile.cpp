/*
 * Runs a pooled missile through launch, fall, explosion and return to the pool. init builds the
 * tail and the animation loop once, and onEnter and onExit attach and detach the tail as the
 * missile joins or leaves the scene. explode only hides the missile; it stays in the scene until
 * recycle detaches it and makes it visible again for the next launch.
 */
#include "game/run/CMissile.h"

#include <box2d/box2d.h>

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/run/FrameAnimation.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CGameLayer.h"

namespace {

/// The run's front static layer, or null outside a game scene.
CFrontStaticLayer* frontLayer()
{
    CGameLayer* game = CObjectManager::sharedManager()->getGameLayer();
    return game ? game->getFrontStaticLayer() : nullptr;
}

} // namespace

CMissile* CMissile::create()
{
    auto* missile = new CMissile();
    if (!missile->init()) {
        delete missile;
        zen::log("Missile cannot be created.");
        return nullptr;
    }
    missile->autorelease();
    return missile;
}

bool CMissile::init()
{
    zen::SpriteFrame* frame = zen::SpriteFrameCache::instance().getSpriteFrame("missile_1.png");
    if (!frame || !initWithSpriteFrame(frame)) {
        return false;
    }
    zen::ParticleSystem* tail = zen::ParticleSystem::create("game/effect/missile_tail.plist");
    zen::Animation* animation = createFrameAnimation("missile_%d.png", kFrameDelay);
    if (!tail || !animation) {
        return false;
    }
    m_pTail = tail;
    m_pAnimation = animation;
    // Kept and run again at every launch, so a launch allocates nothing.
    m_pAnimationLoop = zen::RepeatForever::create(zen::Animate::create(animation));
    // The size is known only after initWithSpriteFrame. The tail sits at the middle of the top
    // edge, behind a missile that falls downward.
    const zen::Size& size = getContentSize();
    tail->setPosition(size.width / 2, size.height);
    m_bCountable = true;
    return true;
}

CMissile::~CMissile() = default;

void CMissile::onEnter()
{
    CPhysicsObject::onEnter();
    // The parent test keeps the tail from being added twice.
    if (m_pTail && !m_pTail->getParent()) {
        addChild(m_pTail.get());
    }
    if (m_pAnimationLoop && !m_pAnimationLoop->isRunning()) {
        runAction(m_pAnimationLoop.get());
    }
}

void CMissile::onExit()
{
    // Without cleanup: the tail keeps its own per-frame update for the next launch.
    if (m_pTail && m_pTail->getParent() == this) {
        m_pTail->removeFromParentAndCleanup(false);
    }
    CPhysicsObject::onExit();
}

void CMissile::step(float dt)
{
    const zen::Vec2& p = getPosition();
    // The distance comes from the object manager and not from the missile, so missiles stepped
    // with the same dt share one fall speed.
    setLocation(p.x, p.y - CObjectManager::sharedManager()->getMissileOffset(dt));
}

void CMissile::explode()
{
    // Hiding comes first because the contact rules take an invisible missile as gone.
    setVisible(false);
    if (CFrontStaticLayer* front = frontLayer()) {
        front->missileExplode(getPosition());
    }
    CPlatformUtil::sharedInstance()->playEffect("sound/explosion.ogg", false);
}

void CMissile::recycle()
{
    removeFromParent();
    setVisible(true);
    m_bCountable = true;
    if (m_pPhysicsBody) {
        // Parking the body takes it away from further contacts. Box2D forbids SetTransform while
        // the world is stepping, so recycle must not be called from a contact callback.
        m_pPhysicsBody->SetTransform(b2Vec2(-CMonster::kParkedMetres, CMonster::kParkedMetres),
                                     m_pPhysicsBody->GetAngle());
    }
}
