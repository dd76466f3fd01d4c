// The hero inside a run: its props reach the HUD and the effects, its hits and death drive
// the game layer, and its bullets hit through the physics world.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/support/HeroFixture.h"

#include "engine/scene/ParticleSystem.h"
#include "game/run/CBullet.h"
#include "game/run/CPetBullet.h"
#include "game/scene/CDisplayLayer.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CHudLayer.h"

using zrtest::HeroInGameTest;
using zrtest::kFrame;

namespace {

/// No wave, missile or boss comes, and the first wave is cleared away.
void quietRun()
{
    CObjectManager* manager = CObjectManager::sharedManager();
    manager->setBossCountDown(1e9f);
    manager->setWaveCountDown(1000000);
    manager->cleanMonstersOnDisplay();
}

} // namespace

TEST_F(HeroInGameTest, TimedPropsShowTheirBarsAndNotices)
{
    CGameLayer* layer = startGame();
    ASSERT_NE(layer, nullptr);
    CHudLayer* hud = layer->getHudLayer();
    ASSERT_NE(hud, nullptr);
    const std::size_t notices = hud->getPromptQueue().size();
    player()->setMagnet();
    player()->setDoubleScore();
    player()->setDoubleInjure();
    const auto& bars = hud->getActiveBars();
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0], hud->getPropBar(PROP_PROG_DOUBLE_INJURE)); // newest first
    EXPECT_EQ(bars[2], hud->getPropBar(PROP_PROG_MAGNET));
    player()->setSprint();
    EXPECT_EQ(hud->getActiveBars().size(), 3u); // a sprint has no bar
    EXPECT_EQ(hud->getPromptQueue().size(), notices + 4);
    // Renewing a prop restarts its bar in place and adds another notice.
    player()->setMagnet();
    EXPECT_EQ(hud->getActiveBars().size(), 3u);
    EXPECT_EQ(hud->getPromptQueue().size(), notices + 5);
}

TEST_F(HeroInGameTest, SprintRunsTheSpeedLines)
{
    CGameLayer* layer = startGame();
    ASSERT_NE(layer, nullptr);
    zen::ParticleSystem* lines = layer->getFrontStaticLayer()->getSpeedLine();
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->isActive());
    player()->setSprint();
    EXPECT_TRUE(lines->isActive());
    frames(60 * 4 + 5);
    EXPECT_FALSE(player()->isSprint());
    EXPECT_FALSE(lines->isActive());
}

TEST_F(HeroInGameTest, SkillShakesTheMainLayerUntilItEnds)
{
    archive->setConsumePropCount(CONSUME_LIGHT, 1);
    CGameLayer* layer = startGame();
    ASSERT_NE(layer, nullptr);
    player()->setSkill();
    ASSERT_TRUE(player()->isSkill());
    EXPECT_TRUE(layer->isScheduled(&CBaseLayer::shakeStep));
    EXPECT_FLOAT_EQ(layer->getShakeRangeA(), 5.f);
    EXPECT_FLOAT_EQ(layer->getShakeRangeB(), 1.f);
    frames(60 * 3 + 5);
    EXPECT_FALSE(player()->isSkill());
    EXPECT_FALSE(layer->isScheduled(&CBaseLayer::shakeStep));
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(layer->getPositionY(), 0.f);
}

TEST_F(HeroInGameTest, TheLastHitOffersARescueAndTheDieSprintResumes)
{
    CGameLayer* layer = startGame();
    ASSERT_NE(layer, nullptr);
    frames(30);
    player()->hit();
    EXPECT_EQ(player()->getState(), ACTOR_STATE_HIT);
    EXPECT_TRUE(layer->getPauseAll());
    // The rescue: a die sprint, and the pending death is called off.
    player()->setDieRush(10);
    player()->cancelDieAnimation();
    EXPECT_FALSE(layer->getPauseAll());
    EXPECT_EQ(player()->getState(), ACTOR_STATE_NORMAL);
    frames(60);
    EXPECT_EQ(player()->getState(), ACTOR_STATE_NORMAL);
    EXPECT_FALSE(layer->getPauseAll());
}

TEST_F(HeroInGameTest, AScheduledDeathResumesTheRunAndTheEndOfTheDeathStopsIt)
{
    // Kept alive here: the end of the run may replace the game scene.
    zen::RefPtr<CGameLayer> layer = startGame();
    ASSERT_TRUE(layer);
    frames(30);
    // The run is frozen as for the last-life choice; the hero's own callbacks keep running.
    layer->setPauseAll(true);
    player()->runDieAnimation(3.f);
    frames(170);
    EXPECT_TRUE(layer->getPauseAll());
    frames(20);
    EXPECT_EQ(player()->getState(), ACTOR_STATE_DIE);
    EXPECT_FALSE(layer->getPauseAll()); // the run moves while the hero explodes
    frames(90);
    EXPECT_TRUE(layer->getPauseAll()); // the death played: the run is over (the revive offer's turn)
}

TEST_F(HeroInGameTest, BulletsHitMonstersThroughTheWorld)
{
    CGameLayer* layer = startGame();
    ASSERT_NE(layer, nullptr);
    quietRun();
    CPlayer* hero = player();
    ASSERT_NE(hero->getPhysicsBody(), nullptr);
    CMonster* target = manager()->createMonster(1, 0.f);
    ASSERT_NE(target, nullptr);
    target->resetHp(100000);
    target->setCountable(false);
    target->setOriginalPosition(hero->getPositionX(), 600);
    frames(60);
    ASSERT_FALSE(hero->getActiveBullets().empty() && hero->getBulletPool().empty());
    CBullet* bullet = hero->getActiveBullets().empty() ? hero->getBulletPool()[0].get()
                                                       : hero->getActiveBullets()[0].get();
    EXPECT_NE(bullet->getPhysicsBody(), nullptr);
    EXPECT_NE(bullet->getParent(), nullptr);
    EXPECT_LT(target->getHp(), 100000);
    // Every shot took the hero's damage of 10.
    EXPECT_EQ((100000 - target->getHp()) % 10, 0);
}

TEST_F(HeroInGameTest, PetBulletsFlyOnTheDisplayAndHitThroughTheWorld)
{
    const zen::Json pet = zrtest::parse(R"({"id":1,"bullet_type":7,"attr":0,"rare":0,"style":1,"level":0,"exp":0})");
    archive->addNewPet(&pet);
    archive->setFollowPetId(PET_FOLLOW_LEFT, 1);
    CGameLayer* layer = startGame();
    ASSERT_NE(layer, nullptr);
    quietRun();
    CPet* electric = player()->getLeftPet();
    ASSERT_NE(electric, nullptr);
    CMonster* target = manager()->createMonster(1, 0.f);
    ASSERT_NE(target, nullptr);
    target->resetHp(100000);
    target->setCountable(false);
    target->setOriginalPosition(100, 700);
    frames(150);
    ASSERT_FALSE(electric->getActiveBullets().empty() && electric->getBulletPool().empty());
    CPetBullet* bolt = electric->getActiveBullets().empty() ? electric->getBulletPool()[0].get()
                                                            : electric->getActiveBullets()[0].get();
    EXPECT_EQ(bolt->getParent(), layer->getDisplay());
    // Two seconds of an electric pet firing every second: at least one bolt struck for 10.
    EXPECT_LT(target->getHp(), 100000);
}

TEST_F(HeroInGameTest, TwoPetsFireThroughWavesWithBoundedPools)
{
    CArchiveUtil::GlobalConfig.invincible = true; // the run must not end
    for (int id : {1, 2}) {
        char text[160];
        std::snprintf(text, sizeof text, R"({"id":%d,"bullet_type":%d,"attr":2,"rare":1,"style":%d,"level":2,"exp":0})",
                      id, id == 1 ? PET_BULLET_INTEL : PET_BULLET_ELECT, id);
        const zen::Json pet = zrtest::parse(text);
        archive->addNewPet(&pet);
    }
    archive->setFollowPetId(PET_FOLLOW_LEFT, 1);
    archive->setFollowPetId(PET_FOLLOW_RIGHT, 2);
    CGameLayer* layer = startGame();
    ASSERT_NE(layer, nullptr);
    manager()->setBossCountDown(1e9f);
    CPlayer* hero = player();
    ASSERT_TRUE(hero->getLeftPet() && hero->getRightPet());
    for (int second = 0; second < 20; ++second) {
        frames(60);
        hero->moveHorizontal(second % 2 ? 90.f : -90.f);
        for (CPet* pet : {hero->getLeftPet(), hero->getRightPet()}) {
            const std::size_t bullets = pet->getActiveBullets().size() + pet->getBulletPool().size();
            EXPECT_LE(bullets, 24u) << "second " << second;
            for (const auto& list : {pet->getActiveBullets(), pet->getBulletPool()}) {
                for (const auto& bullet : list) {
                    EXPECT_TRUE(std::isfinite(bullet->getPositionX()) && std::isfinite(bullet->getPositionY()));
                    EXPECT_NE(bullet->getPhysicsBody(), nullptr);
                }
            }
        }
    }
    EXPECT_GT(manager()->getMonstersKilled(), 0);
}
