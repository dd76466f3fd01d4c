// The enemies inside a real game layer: explosions and sparks land on the front static layer,
// the boss's death shakes the game layer, its bullets fly in the display's boss bullet batch.

#include "tests/support/EnemyFixture.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/scene/CDisplayLayer.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CGameLayer.h"

namespace zrtest {
namespace {

// Runs enemies inside a real CGameLayer shown by the director, and checks what their hits and
// deaths leave in it. Set-up builds the layer, puts it into a scene and lets the scene take
// effect, after which the run knows its game layer. The tests then spawn enemies through the run
// and compare the number of effect sprites on the front layer with the number before, so sprites
// already there do not matter. Tear-down resets the director before it releases the layer and
// scene.
class InGameEffectsTest : public EnemiesTest {
protected:
    void SetUp() override
    {
        EnemiesTest::SetUp();
        // A failed ASSERT in the base set-up returns only from that method, so it has to be looked
        // for here before going on.
        if (HasFatalFailure()) {
            return;
        }
        CObjectManager::purgeObjectManager();
        game = CGameLayer::create();
        ASSERT_NE(game.get(), nullptr) << joinedLogs();
        gameScene = zen::Scene::create();
        gameScene->addChild(game.get());
        zen::Director::getInstance()->replaceScene(gameScene.get());
        // A frame of zero seconds makes the director take up the new scene without any game time
        // passing.
        zen::Director::getInstance()->stepFrame(0);
        ASSERT_EQ(run()->getGameLayer(), game.get());
        // The tests expect exact numbers of sounds, so whatever the start of the layer played is
        // forgotten.
        audio.clearCalls();
    }

    void TearDown() override
    {
        zen::Director::getInstance()->reset();
        game = nullptr;
        gameScene = nullptr;
        EnemiesTest::TearDown();
    }

    CFrontStaticLayer* front() const { return game->getFrontStaticLayer(); }

    /// Effect sprites on the front layer (score labels aside).
    std::size_t effects() const
    {
        std::size_t n = 0;
        for (zen::Node* child : front()->getChildren()) {
            n += dynamic_cast<zen::Sprite*>(child) && !dynamic_cast<zen::LabelFixedWidth*>(child) ? 1 : 0;
        }
        return n;
    }

    zen::RefPtr<CGameLayer> game;
    zen::RefPtr<zen::Scene> gameScene;
};

TEST_F(InGameEffectsTest, AMonstersDeathExplodesOnTheFrontLayer)
{
    CMonster* monster = run()->createMonster(1, 0);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->getParent(), game->getDisplay());
    ASSERT_NE(monster->getPhysicsBody(), nullptr);
    monster->setOriginalPosition(320, 700);

    const std::size_t before = effects();
    monster->collideBullet(zen::Vec2{320, 700});
    EXPECT_EQ(effects(), before + 1) << "a hit spark";
    // The newest child is last in the list. Its x may lie from 5 below to 4 above the 320 of the
    // hit.
    const zen::Node* spark = front()->getChildren().back();
    EXPECT_GE(spark->getPositionX(), 315.f);
    EXPECT_LE(spark->getPositionX(), 324.f);

    monster->beinjure(100);
    EXPECT_EQ(effects(), before + 2) << "the explosion";
    monster->collideBullet(zen::Vec2{320, 700});
    EXPECT_EQ(effects(), before + 2) << "no spark on a dead monster";
    // Effect sprites leave when their animation ends.
    runFrames(120);
    EXPECT_EQ(effects(), before);
}

TEST_F(InGameEffectsTest, TheBlastMonsterAndAMissileUseTheBigExplosion)
{
    CMonster* blast = run()->createMonster(0, 0);
    ASSERT_NE(blast, nullptr);
    blast->setOriginalPosition(320, 700);
    const std::size_t before = effects();
    blast->kill(false);
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(effectsPlayed("sound/explosion.ogg"), 1u);

    CMissile* missile = run()->launchMissile(200, true);
    ASSERT_NE(missile, nullptr);
    missile->explode();
    // No frame has run since the monster exploded, so its explosion is still on the layer and the
    // missile's is the second.
    EXPECT_EQ(effects(), before + 2);
    EXPECT_EQ(effectsPlayed("sound/explosion.ogg"), 2u);
}

TEST_F(InGameEffectsTest, TheBossFightsFromTheDisplayAndItsDeathShakesTheGame)
{
    CBoss* boss = run()->createBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->getPhysicsBody(), nullptr);
    // The boss is put at its attack height, so it need not fly in first: one frame and one step
    // are enough to reach the attack state.
    boss->setOriginalPosition(CDisplay::cx,
                              CDisplay::bottom + static_cast<float>(CArchiveUtil::GlobalConfig.bossAttackOffset));
    boss->getReady(0);
    runFrames(1);
    boss->step(kFrame);
    ASSERT_EQ(boss->getBossState(), BOSS_STATE_ATTACK);
    boss->step(kFrame);

    boss->attackMode1();
    ASSERT_EQ(boss->getBossBullets().size(), 3u);
    for (const auto& bullet : boss->getBossBullets()) {
        EXPECT_EQ(bullet->getParent(), game->getDisplay()->getBossBulletBatch());
        EXPECT_NE(bullet->getPhysicsBody(), nullptr);
    }

    const std::size_t before = effects();
    boss->beinjure(1000);
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_DEAD);
    EXPECT_EQ(effects(), before + CArchiveUtil::GlobalConfig.explodeSize + 3u) << "explosions and three flash lines";
    EXPECT_FLOAT_EQ(game->getShakeRangeA(), 5.f);
    EXPECT_FLOAT_EQ(game->getShakeRangeB(), 1.f);
    // The death also clears the three bullets fired above out of the batch.
    EXPECT_EQ(game->getDisplay()->getBossBulletBatch()->getChildrenCount(), 0u);
}

TEST_F(InGameEffectsTest, AFrozenRunHoldsTheBossRound)
{
    zen::Json json;
    ASSERT_TRUE(zen::parseJson(
        R"([{"state": 1, "startTime": 0, "endTime": 100, "attackMode": "1,1", "attackInterval": 0.5, "loopInterval": 1.0, "bulletSpeed": 300}])",
        json));
    CArchiveUtil::sharedArchive()->loadBossAttackDataFromJson(&json);
    CBoss* boss = run()->createBoss();
    ASSERT_NE(boss, nullptr);
    boss->setOriginalPosition(CDisplay::cx,
                              CDisplay::bottom + static_cast<float>(CArchiveUtil::GlobalConfig.bossAttackOffset));
    boss->getReady(0);
    runFrames(1);
    for (int i = 0; i < 3; ++i) {
        boss->step(kFrame);
    }
    ASSERT_EQ(boss->getAttackIndex(), 0);

    game->setPauseAll(true);
    // 90 frames are 1.5 s, three times the attack interval of 0.5 s, yet nothing may be fired.
    // After the pause 31 frames, just over 0.5 s, bring the first round of three bullets.
    runFrames(90);
    EXPECT_TRUE(boss->getBossBullets().empty());
    EXPECT_EQ(boss->getAttackIndex(), 0);
    game->setPauseAll(false);
    runFrames(31);
    EXPECT_EQ(boss->getBossBullets().size(), 3u);
}

} // namespace
} // namespace zrtest
