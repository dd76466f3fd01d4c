/*
 * Sorts each new contact by the category bits of its two fixtures and applies the matching game
 * effect. BeginContact gets the rule from classify, puts the fixtures in the rule's order, fetches
 * the game objects with objectOf and checks their state before acting. PreSolve then switches off
 * the physical response for all pairs but article and wall, so the others pass through each other.
 * These callbacks run inside the Box2D step while the world is locked, so nothing called from here
 * may create, destroy or move a body directly.
 */
#include "game/run/CContactListener.h"

#include "game/run/CArticle.h"
#include "game/run/CBossBullet.h"
#include "game/run/CBullet.h"
#include "game/run/CMissile.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPhysicsObject.h"
#include "game/run/CPhysicsWorld.h"
#include "game/run/CPlayer.h"

namespace {

/// The rule of a pair whose first kind is known, by the other kind.
ContactRule ruleFor(uint16_t first, uint16_t other)
{
    // The order matters: first must be the claiming kind, so a monster passed as first gives None
    // even when other is a bullet.
    switch (first) {
    case CATEGORY_PLAYER_BULLET:
        if (other == CATEGORY_MONSTER)
            return ContactRule::BulletMonster;
        if (other == CATEGORY_MISSILE)
            return ContactRule::BulletMissile;
        if (other == CATEGORY_BOSS_BULLET)
            return ContactRule::BulletBossBullet;
        return ContactRule::None;
    case CATEGORY_PLAYER:
        if (other == CATEGORY_ARTICLE)
            return ContactRule::PlayerArticle;
        if (other == CATEGORY_MONSTER)
            return ContactRule::PlayerMonster;
        if (other == CATEGORY_MISSILE)
            return ContactRule::PlayerMissile;
        if (other == CATEGORY_BOSS_BULLET)
            return ContactRule::PlayerBossBullet;
        return ContactRule::None;
    case CATEGORY_WAVE_TRIGGER:
        if (other == CATEGORY_MONSTER)
            return ContactRule::TriggerMonster;
        if (other == CATEGORY_MISSILE)
            return ContactRule::TriggerMissile;
        return ContactRule::None;
    default:
        return ContactRule::None;
    }
}

/// The game object of a fixture's body as T, or null (no user data, or another kind).
template <class T>
T* objectOf(b2Fixture* fixture)
{
    // The user data must have been stored as a CPhysicsObject pointer, because reinterpret_cast
    // adjusts nothing. The dynamic_cast then does the real type check and gives null for an object
    // of another class.
    auto* object = reinterpret_cast<CPhysicsObject*>(fixture->GetBody()->GetUserData().pointer);
    return object ? dynamic_cast<T*>(object) : nullptr;
}

void countWaveDown()
{
    // Callers test and clear the countable flag around this call, so one object lowers the count
    // only once per launch.
    CObjectManager* manager = CObjectManager::sharedManager();
    manager->setWaveCountDown(manager->getWaveCountDown() - 1);
}

} // namespace

ContactMatch CContactListener::classify(uint16_t categoryA, uint16_t categoryB)
{
    // A pair is claimed by its first kind in this order: bullet, then player, then trigger.
    static constexpr uint16_t kFirstKinds[] = {CATEGORY_PLAYER_BULLET, CATEGORY_PLAYER, CATEGORY_WAVE_TRIGGER};
    for (uint16_t kind : kFirstKinds) {
        // Categories are compared for equality, not as masks, so a fixture carrying extra bits
        // matches no kind. For monster and player bullet, the first test fails, the second
        // succeeds, and the result is BulletMonster with swapped true.
        if (categoryA == kind) {
            // The first kind found settles the pair even if its rule is None; a player bullet
            // touching an article ends here.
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
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    const ContactMatch match = classify(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
    if (match.rule == ContactRule::None) {
        return;
    }
    // From here on, first is always the bullet, player or trigger, whichever way Box2D ordered the
    // fixtures.
    b2Fixture* first = match.swapped ? b : a;
    b2Fixture* second = match.swapped ? a : b;

    switch (match.rule) {
    case ContactRule::BulletMonster: {
        CBullet* bullet = objectOf<CBullet>(first);
        CMonster* monster = objectOf<CMonster>(second);
        // A bullet can begin contact with several monsters in one step. The first hit uses up a
        // normal bullet, so isUsed stops it from hurting the next one, while a skill bullet goes
        // on.
        if (bullet && monster && monster->isAlive() && !bullet->isUsed()) {
            bullet->collideMonster(monster);
        }
        break;
    }
    case ContactRule::BulletMissile: {
        CBullet* bullet = objectOf<CBullet>(first);
        CMissile* missile = objectOf<CMissile>(second);
        // Normal bullets pass missiles without effect. A skill bullet, which pierces monsters, is
        // spent here, and the visibility test keeps an exploded missile from exploding twice.
        if (bullet && missile && !bullet->isUsed() && bullet->getIsSkill() && missile->isVisible()) {
            bullet->setUsed();
            missile->explode();
        }
        break;
    }
    case ContactRule::BulletBossBullet: {
        CBullet* bullet = objectOf<CBullet>(first);
        CBossBullet* bossBullet = objectOf<CBossBullet>(second);
        // Only a skill bullet clears a boss bullet, and it is used up in doing so.
        if (bullet && bossBullet && bullet->getIsSkill()) {
            bullet->setUsed();
            bossBullet->setVisible(false);
        }
        break;
    }
    case ContactRule::PlayerArticle: {
        CArticle* article = objectOf<CArticle>(second);
        if (!article) {
            break;
        }
        // A hero being hit or dying still collects, only without the sparkle.
        CPlayer* player = objectOf<CPlayer>(first);
        if (player && player->canBeHurt()) {
            // Box2D reports the contact point in metres; kPtmRatio converts it to the design units
            // used by the scene.
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            player->collideArticle(zen::Vec2{manifold.points[0].x * CPhysicsObject::kPtmRatio,
                                             manifold.points[0].y * CPhysicsObject::kPtmRatio});
        }
        article->collecteByPlayer();
        break;
    }
    case ContactRule::PlayerMonster: {
        CPlayer* player = objectOf<CPlayer>(first);
        CMonster* monster = objectOf<CMonster>(second);
        // A monster shot down earlier in the same step is already hidden, so isAlive keeps it from
        // hurting the hero.
        if (player && monster && monster->isAlive() && player->canBeHurt()) {
            player->collideMonster(monster);
        }
        break;
    }
    case ContactRule::PlayerMissile: {
        CPlayer* player = objectOf<CPlayer>(first);
        CMissile* missile = objectOf<CMissile>(second);
        if (player && missile && missile->isVisible() && player->canBeHurt()) {
            player->collideMissile(missile);
        }
        break;
    }
    case ContactRule::PlayerBossBullet: {
        CPlayer* player = objectOf<CPlayer>(first);
        CBossBullet* bossBullet = objectOf<CBossBullet>(second);
        if (player && bossBullet && player->canBeHurt() && bossBullet->isVisible()) {
            player->collideBullet();
            // Hiding the boss bullet makes the visibility test above fail on a later contact, so
            // it hurts only once.
            bossBullet->setVisible(false);
        }
        break;
    }
    case ContactRule::TriggerMonster: {
        CMonster* monster = objectOf<CMonster>(second);
        // Being alive is not required: a monster already shot down still lowers the wave count if
        // its body reaches the trigger. collideWaveTrigger clears the countable flag, which
        // prevents a second count.
        if (monster && monster->getCountable()) {
            monster->collideWaveTrigger();
            countWaveDown();
        }
        break;
    }
    case ContactRule::TriggerMissile: {
        CMissile* missile = objectOf<CMissile>(second);
        if (missile && missile->getCountable()) {
            missile->setCountable(false);
            countWaveDown();
        }
        break;
    }
    case ContactRule::None:
        break;
    }
}

void CContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    (void)oldManifold;
    const uint16_t a = contact->GetFixtureA()->GetFilterData().categoryBits;
    const uint16_t b = contact->GetFixtureB()->GetFilterData().categoryBits;
    if (!isArticleWallPair(a, b)) {
        // Box2D enables a contact again at every step, so this has to be repeated for as long as
        // the fixtures touch. BeginContact has already been reported by then and is not affected.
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
