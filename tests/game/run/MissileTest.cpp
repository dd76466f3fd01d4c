// Missiles: the fall by the run's missile offset, the explosion, the tail and animation on the
// display, recycling to the free list, and counting at the wave trigger.

#include "tests/support/EnemyFixture.h"
#include "engine/scene/ParticleSystem.h"

namespace zrtest {
namespace {

// Checks missiles both in the physics world, where the body and contacts count, and on a display
// layer, where the tail and animation count. A missile is meant to be used again: joining a parent
// attaches the tail and starts the animation, recycling undoes both, restores its flags and moves
// the body away. Having no parent is what marks it as free.
class MissileTest : public EnemiesTest {};

TEST_F(MissileTest, FallsByTheStagesMissileSpeedPlusTheScroll)
{
    CMissile* missile = spawnMissile(200, 900);
    ASSERT_NE(missile, nullptr);
    missile->step(0.1f); // stage 1: 600 units per second, no hero
    EXPECT_FLOAT_EQ(missile->getPositionX(), 200.f);
    EXPECT_NEAR(missile->getPositionY(), 840.f, 1e-3f);

    CPlayer* hero = makeHero();
    ASSERT_NE(hero, nullptr);
    // The hero's 5 units are taken as they are and not multiplied by the time: 840 - 600 * 0.1 - 5
    // = 775.
    hero->setDistDelta(5);
    missile->step(0.1f);
    EXPECT_NEAR(missile->getPositionY(), 775.f, 1e-3f);
    EXPECT_NEAR(bodyPosition(missile).y, 775.f, 0.01f);
}

TEST_F(MissileTest, OnTheDisplayItCarriesItsTailAndLoopsItsAnimation)
{
    zen::RefPtr<CMissile> missile = CMissile::create();
    ASSERT_NE(missile.get(), nullptr);
    EXPECT_EQ(missile->getDisplayFrame(), zen::SpriteFrameCache::instance().getSpriteFrame("missile_1.png"));
    EXPECT_TRUE(missile->getCountable());
    EXPECT_EQ(missile->getTail()->getParent(), nullptr);

    layer->addChild(missile.get());
    EXPECT_EQ(missile->getTail()->getParent(), missile.get());
    EXPECT_FLOAT_EQ(missile->getTail()->getPositionX(), missile->getContentSize().width / 2);
    // The tail sits at the middle of the top edge, since the missile flies downwards.
    EXPECT_FLOAT_EQ(missile->getTail()->getPositionY(), missile->getContentSize().height);
    EXPECT_EQ(missile->numberOfRunningActions(), 1u);
    // 0.1 s per frame: after 0.15 s the second frame shows.
    runFrames(9);
    EXPECT_EQ(missile->getDisplayFrame(), zen::SpriteFrameCache::instance().getSpriteFrame("missile_2.png"));

    missile->recycle();
    EXPECT_EQ(missile->getTail()->getParent(), nullptr);
    EXPECT_EQ(missile->numberOfRunningActions(), 0u);
    // Launched again: tail and animation come back.
    layer->addChild(missile.get());
    EXPECT_EQ(missile->getTail()->getParent(), missile.get());
    EXPECT_EQ(missile->numberOfRunningActions(), 1u);
}

TEST_F(MissileTest, ExplodingHidesItWithASound)
{
    CMissile* missile = spawnMissile(200, 500);
    ASSERT_NE(missile, nullptr);
    missile->explode();
    EXPECT_FALSE(missile->isVisible());
    EXPECT_EQ(effectsPlayed("sound/explosion.ogg"), 1u);
}

TEST_F(MissileTest, RecyclingFreesItAndParksItsBody)
{
    CMissile* missile = spawnMissile(200, -2000);
    ASSERT_NE(missile, nullptr);
    // Countable and visible are both turned off first, as otherwise the checks after recycling
    // would pass even if it restored nothing.
    missile->setCountable(false);
    missile->explode();
    missile->recycle();
    EXPECT_EQ(missile->getParent(), nullptr) << "a missile without a parent is free";
    EXPECT_TRUE(missile->isVisible());
    EXPECT_TRUE(missile->getCountable());
    // The body is kept for the next launch but parked far outside the field, where nothing in play
    // can touch it.
    EXPECT_FLOAT_EQ(missile->getPhysicsBody()->GetPosition().x, -16777216.f);
    EXPECT_FLOAT_EQ(missile->getPhysicsBody()->GetPosition().y, 16777216.f);
}

TEST_F(MissileTest, ACountableMissileCountsTheWaveDownOnceAtTheTrigger)
{
    run()->setWaveCountDown(5);
    const float triggerTop = static_cast<float>(CArchiveUtil::GlobalConfig.playerOffset) + CDisplay::bottom;
    // Five units below the top of the trigger both missiles already overlap it; only the countable
    // one takes 5 down to 4.
    CMissile* counted = spawnMissile(200, triggerTop - 5);
    CMissile* follower = spawnMissile(400, triggerTop - 5);
    ASSERT_TRUE(counted && follower);
    follower->setCountable(false);
    world->updateWorld(kFrame);
    EXPECT_EQ(run()->getWaveCountDown(), 4);
    EXPECT_FALSE(counted->getCountable());
    counted->setLocation(200, triggerTop - 8);
    world->updateWorld(kFrame);
    EXPECT_EQ(run()->getWaveCountDown(), 4);
}

} // namespace
} // namespace zrtest
