// Collisions, hit, revive and death of the hero, and their protection windows.

#include <functional>

#include "tests/support/HeroFixture.h"

#include "engine/scene/ParticleSystem.h"
#include "game/run/CMissile.h"

using zrtest::HeroTest;
using zrtest::kFrame;

// Sends the hero through contacts, hits, revival and death and checks its state after each. The
// collide methods decide what a contact means, for instance a sprinting hero destroys a monster,
// and otherwise end in a hit, which protection can still refuse. A hit hero then revives, gets a
// die sprint or dies after a delay. stepHero advances the hero's own timers, while frames plays
// its actions and delayed callbacks, so the tests choose which clock moves. Most tests call
// passStartProtection first, since a new hero ignores hits.
TEST_F(HeroTest, TouchingAMonsterHitsTheHeroUnlessItSprints)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    passStartProtection();
    CMonster* m = monsterAt(320, 60);
    p->setSprint();
    p->collideMonster(m);
    EXPECT_FALSE(m->isAlive());
    EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);

    // Starting a sprint again replaces the time left, so 0.01 s, less than one frame, ends the
    // running sprint within two steps.
    p->setSprintDuration(0.01f);
    p->setSprint();
    stepHero(2);
    ASSERT_FALSE(p->isSprint());
    CMonster* other = monsterAt(320, 60);
    p->collideMonster(other);
    EXPECT_TRUE(other->isAlive());
    EXPECT_EQ(p->getState(), ACTOR_STATE_HIT);
}

TEST_F(HeroTest, ASprintingHeroExplodesMissilesAndIsHitOtherwise)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    passStartProtection();
    // The reference keeps the missile usable after its explosion, whatever the display does with
    // it, because the second half collides with it again.
    zen::RefPtr<CMissile> missile = CMissile::create();
    ASSERT_TRUE(missile);
    display->addChild(missile);
    p->setSprint();
    p->collideMissile(missile);
    EXPECT_FALSE(missile->isVisible());
    EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);

    // The reset ends the sprint and does not bring the start protection back, so the next contact
    // counts. That hit leaves the missile visible, as only a sprinting hero blows it up.
    p->reset();
    missile->setVisible(true);
    p->collideMissile(missile);
    EXPECT_TRUE(missile->isVisible());
    EXPECT_EQ(p->getState(), ACTOR_STATE_HIT);
}

TEST_F(HeroTest, ABossBulletHitsTheHero)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    passStartProtection();
    p->collideBullet();
    EXPECT_EQ(p->getState(), ACTOR_STATE_HIT);
}

TEST_F(HeroTest, ProtectedHeroesIgnoreHits)
{
    struct Case {
        const char* name;
        // Left null for the case that relies on the start protection alone; the loop then skips
        // passStartProtection too.
        std::function<void(CPlayer*)> protect;
    };
    const Case cases[] = {
        {"invincible switch", [](CPlayer*) { CArchiveUtil::GlobalConfig.invincible = true; }},
        {"die sprint", [](CPlayer* p) { p->setDieRush(10); }},
        {"just revived", [](CPlayer* p) { p->reviving(); }},
        {"just built (its revive timer starts at -0.1)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This actor has one extra life, so a hit that got through would show in the life count as
        // well as in the state.
        CPlayer* p = makeHero(ACTOR_WOMAN);
        ASSERT_NE(p, nullptr);
        if (c.protect) {
            passStartProtection();
            c.protect(p);
        }
        p->hit();
        EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);
        EXPECT_EQ(p->getExtraLife(), 1);
        // The switch is global and would otherwise protect the heroes of the following cases too.
        CArchiveUtil::GlobalConfig.invincible = false;
        p->removeFromParent();
        // The fixture keeps a pointer to the hero, so it is cleared along with the removal before
        // the next case builds another one.
        hero = nullptr;
    }
}

TEST_F(HeroTest, AHitKeepsWhatItCameFromAndAnIgnoredOneChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(CPlayer*, CMissile*)> collide;
        CPlayer::HitCause cause;
    };
    const Case cases[] = {
        {"monster", [this](CPlayer* p, CMissile*) { p->collideMonster(monsterAt(320, 60)); }, CPlayer::HIT_BY_MONSTER},
        {"missile", [](CPlayer* p, CMissile* m) { p->collideMissile(m); }, CPlayer::HIT_BY_MISSILE},
        {"boss bullet", [](CPlayer* p, CMissile*) { p->collideBullet(); }, CPlayer::HIT_BY_BOSS_BULLET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The heroine has a spare life: the first hit counts and she revives, protected.
        CPlayer* p = makeHero(ACTOR_WOMAN);
        ASSERT_NE(p, nullptr);
        zen::RefPtr<CMissile> missile = CMissile::create();
        ASSERT_TRUE(missile);
        display->addChild(missile);
        EXPECT_EQ(p->getLastHitCause(), CPlayer::HIT_BY_NONE);
        passStartProtection();
        c.collide(p, missile);
        EXPECT_EQ(p->getLastHitCause(), c.cause);
        // A boss bullet (or, after it, a missile) that touches the revived, protected hero is
        // not a hit and does not become the cause.
        p->reviving();
        // The second contact is chosen to differ from the case's own cause; the same kind would
        // hide a wrongly overwritten value.
        if (c.cause == CPlayer::HIT_BY_BOSS_BULLET)
            p->collideMissile(missile);
        else
            p->collideBullet();
        EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);
        EXPECT_EQ(p->getLastHitCause(), c.cause);
        // A hit from a plain call (no collision) has no cause of its own.
        stepHero(120);
        // The 120 steps are 2 s, past the 1.5 s of revive protection, so this hit counts and puts
        // the cause back to none.
        p->hit();
        EXPECT_EQ(p->getState(), ACTOR_STATE_HIT);
        EXPECT_EQ(p->getLastHitCause(), CPlayer::HIT_BY_NONE);
        missile->removeFromParent();
        p->removeFromParent();
        hero = nullptr;
    }
}

TEST_F(HeroTest, ReviveProtectionLastsOneAndAHalfSeconds)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->reviving();
    EXPECT_FLOAT_EQ(p->getReviveTime(), 1.f);
    // For the first second the hero scrolls at sprint speed.
    p->step(kFrame);
    // Sprint speed gives 800 / 60 = 13.33, rounded up to 14; the normal 200 / 60 = 3.33 gives the
    // 4 expected once the timer is below 0.
    EXPECT_EQ(p->getDistDelta(), 14);
    stepHero(60);
    stepHero(1); // 62 frames: the revive timer is below 0
    EXPECT_EQ(p->getDistDelta(), 4);
    stepHero(26); // 88 frames: still protected
    // The timer starts at 1 and protects down to -0.5. After 88 frames (1.467 s) it stands near
    // -0.467, after 91 (1.517 s) near -0.517.
    p->hit();
    EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);
    stepHero(3); // 91 frames: the timer is below -0.5
    p->hit();
    EXPECT_EQ(p->getState(), ACTOR_STATE_HIT);
}

TEST_F(HeroTest, TheFirstHeroineSurvivesHerFirstHitWithTheReviveAnimation)
{
    CPlayer* p = makeHero(ACTOR_WOMAN);
    ASSERT_NE(p, nullptr);
    passStartProtection();
    // A place away from the starting x, so that the later position check proves a return to where
    // the hit happened.
    p->setLocation(200, 50);
    p->hit();
    EXPECT_EQ(p->getState(), ACTOR_STATE_HIT);
    EXPECT_EQ(p->getExtraLife(), 0);
    // The hero itself is hidden while the separate effect plays, and the revive must make it
    // opaque again.
    EXPECT_EQ(p->getOpacity(), 0);
    // The effect plays beside the hero: the die-for-revive frames, a pause, then the revive.
    frames(60, kFrame);
    EXPECT_EQ(p->getState(), ACTOR_STATE_HIT);
    frames(60, kFrame);
    EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);
    EXPECT_EQ(p->getOpacity(), 255);
    EXPECT_FLOAT_EQ(p->getPositionX(), 200.f); // back where it was hit
    EXPECT_GT(p->getReviveTime(), 0.f);
    EXPECT_TRUE(p->getReviveFire()->isActive());

    // The second hit is a real one: no life left.
    stepHero(100);
    p->hit();
    EXPECT_EQ(p->getState(), ACTOR_STATE_HIT);
    // Staying opaque tells this hit from the first one: no revive effect takes the hero's place.
    EXPECT_EQ(p->getOpacity(), 255);
}

TEST_F(HeroTest, DyingFadesOutThenEndsTheRun)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    // The start protection holds off hits but not a direct die(), so it need not pass first.
    p->die();
    EXPECT_EQ(p->getState(), ACTOR_STATE_DIE);
    EXPECT_EQ(audio.countCalls("playEffect", "sound/explosion.ogg"), 1u);
    frames(50, kFrame);
    EXPECT_EQ(p->getOpacity(), 0);
    EXPECT_EQ(p->numberOfRunningActions(), 1u); // still waiting 0.5 s
    // Together 82 frames, about 1.37 s: by then the fade and the 0.5 s wait after it, 30 frames,
    // have both ended.
    frames(32, kFrame);
    EXPECT_EQ(p->numberOfRunningActions(), 0u);
}

TEST_F(HeroTest, AnInvincibleHeroCannotDie)
{
    CArchiveUtil::GlobalConfig.invincible = true;
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    p->die();
    EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);
}

TEST_F(HeroTest, ScheduledDeathComesAfterItsDelayUnlessCancelled)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    passStartProtection();
    p->hit();
    p->runDieAnimation(3.f);
    // 3 s are 180 frames, so the hero is still only hit after 170 and dead after 190. The
    // cancelled death below is watched for 240 frames, well past its due time.
    frames(170, kFrame);
    EXPECT_EQ(p->getState(), ACTOR_STATE_HIT);
    frames(20, kFrame);
    EXPECT_EQ(p->getState(), ACTOR_STATE_DIE);

    p->reset();
    p->runDieAnimation(3.f);
    p->cancelDieAnimation();
    frames(240, kFrame);
    EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);
}

TEST_F(HeroTest, DieSprintProtectsThenKills)
{
    archive->setConsumePropCount(CONSUME_LIGHT, 1);
    archive->setConsumePropCount(CONSUME_DECELERATE, 1);
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    passStartProtection();
    p->setSkill();
    p->setSlowTime(); // cuts the skill
    p->setSprint();   // cuts the slow
    // A running sprint does not stop a plain hit(); sprinting is considered only when something
    // collides with the hero.
    p->hit();
    ASSERT_EQ(p->getState(), ACTOR_STATE_HIT);
    // The die sprint lifts the hit state and cuts the ordinary sprint down to kCutRemain.
    p->setDieRush(10);
    EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);
    EXPECT_FLOAT_EQ(p->getDieRushCount(), 10.f);
    EXPECT_FLOAT_EQ(p->getSprintRemain(), CPlayer::kCutRemain);
    // A second die sprint does not extend the first.
    stepHero(60);
    p->setDieRush(10);
    // 60 steps used up 1 s of the 10, and the second call did not refill it.
    EXPECT_NEAR(p->getDieRushCount(), 9.f, 1e-3f);
    p->collideBullet();
    EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);
    frames(30, kFrame);
    EXPECT_LT(p->getOpacity(), 255); // blinking
    // The 30 frames above played the blinking without using up the count, so 9 s or 540 steps
    // remain: alive after 538, dead after 542.
    stepHero(60 * 9 - 2);
    EXPECT_EQ(p->getState(), ACTOR_STATE_NORMAL);
    stepHero(4);
    EXPECT_EQ(p->getState(), ACTOR_STATE_DIE);
    EXPECT_FLOAT_EQ(p->getDieRushCount(), -1.f);
}

TEST_F(HeroTest, CollectSparklesTakeTurnsAtTheContactPoint)
{
    CPlayer* p = makeHero();
    ASSERT_NE(p, nullptr);
    const zen::Vec2 contact{p->getPositionX() + 20, p->getPositionY()};
    p->collideArticle(contact);
    EXPECT_TRUE(p->getCollectEffect(0)->isActive());
    EXPECT_EQ(p->getCollectEffectIndex(), 1);
    // The contact is given in the space of the hero's parent, while the sparkles are placed in the
    // hero's own, so it is converted by way of world space.
    const float localX = p->convertToNodeSpace(p->getParent()->convertToWorldSpace(contact)).x;
    EXPECT_NEAR(p->getCollectEffect(1)->getPositionX(), localX, 1e-3f);
    // While the current sparkle still plays, another contact changes nothing.
    p->getCollectEffect(1)->resetSystem();
    p->collideArticle(contact);
    EXPECT_EQ(p->getCollectEffectIndex(), 1);
}
