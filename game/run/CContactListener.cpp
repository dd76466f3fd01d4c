#include "game/run/CContactListener.h"

#include "game/run/CPhysicsWorld.h"

namespace {

/// The rule of a pair whose first kind is known, by the other kind.
ContactRule ruleFor(uint16_t first, uint16_t other)
{
    switch (first) {
    case CATEGORY_PLAYER_BULLET:
        if (other == CATEGORY_MONSTER) return ContactRule::BulletMonster;
        if (other == CATEGORY_MISSILE) return ContactRule::BulletMissile;
        if (other == CATEGORY_BOSS_BULLET) return ContactRule::BulletBossBullet;
        return ContactRule::None;
    case CATEGORY_PLAYER:
        if (other == CATEGORY_ARTICLE) return ContactRule::PlayerArticle;
        if (other == CATEGORY_MONSTER) return ContactRule::PlayerMonster;
        if (other == CATEGORY_MISSILE) return ContactRule::PlayerMissile;
        if (other == CATEGORY_BOSS_BULLET) return ContactRule::PlayerBossBullet;
        return ContactRule::None;
    case CATEGORY_WAVE_TRIGGER:
        if (other == CATEGORY_MONSTER) return ContactRule::TriggerMonster;
        if (other == CATEGORY_MISSILE) return ContactRule::TriggerMissile;
        return ContactRule::None;
    default:
        return ContactRule::None;
    }
}

} // namespace

ContactMatch CContactListener::classify(uint16_t categoryA, uint16_t categoryB)
{
    // A pair is claimed by its first kind in this order: bullet, then player, then trigger.
    static constexpr uint16_t kFirstKinds[] = {CATEGORY_PLAYER_BULLET, CATEGORY_PLAYER, CATEGORY_WAVE_TRIGGER};
    for (uint16_t kind : kFirstKinds) {
        if (categoryA == kind) {
            return {ruleFor(kind, categoryB), false};
        }
        if (categoryB == kind) {
            return {ruleFor(kind, categoryA), true};
        }
    }
    return {};
}

bool CContactListener::isArticleWallPair(uint16_t categoryA, uint16_t categoryB)
{
    return (categoryA == CATEGORY_WALL && categoryB == CATEGORY_ARTICLE) ||
           (categoryA == CATEGORY_ARTICLE && categoryB == CATEGORY_WALL);
}

void CContactListener::BeginContact(b2Contact* contact)
{
    (void)contact;
}

void CContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    (void)oldManifold;
    const uint16_t a = contact->GetFixtureA()->GetFilterData().categoryBits;
    const uint16_t b = contact->GetFixtureB()->GetFilterData().categoryBits;
    if (!isArticleWallPair(a, b)) {
        contact->SetEnabled(false);
    }
}

void CContactListener::EndContact(b2Contact* contact)
{
    (void)contact;
}

void CContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse)
{
    (void)contact;
    (void)impulse;
}
