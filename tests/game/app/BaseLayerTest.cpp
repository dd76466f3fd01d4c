// The base layer: back and menu keys, pause and resume, and the screen shake.

#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/AppFixture.h"
#include "engine/core/KeypadDispatcher.h"
#include "game/app/CBaseLayer.h"
#include "game/app/CBaseScene.h"
#include "game/data/GameRandom.h"

using namespace zrtest;

namespace {

// Drives bare base layers through the scene manager, the keypad dispatcher and hand-stepped
// director frames, then reads back scene tags, audio state and layer positions. Layers come from
// this helper, which returns null when init fails and otherwise hands its reference to the
// autorelease pool, so tests never delete them. The first fixture registers the helper as the
// factory for three scene tags; the second puts one layer into a running scene and shakes it. Both
// rest on the singletons that AppTestBase prepares, so its SetUp has to run first.
CBaseLayer* makeBase()
{
    auto* layer = new CBaseLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

class BaseLayerTest : public AppTestBase {
protected:
    void SetUp() override
    {
        AppTestBase::SetUp();
        CSceneManager* m = CSceneManager::sharedManager();
        // Plain base layers stand in for these three screens, so the navigation tests depend on
        // the tags and the record alone.
        for (SceneTag tag : {SCENE_RANK_LIST, SCENE_PET, SCENE_LOTTERY})
            m->setFactory(tag, &makeBase);
    }
    static CSceneManager* manager() { return CSceneManager::sharedManager(); }
};

TEST_F(BaseLayerTest, TurnsTouchesAndKeypadOn)
{
    CBaseLayer* layer = makeBase();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->isKeypadEnabled());
}

TEST_F(BaseLayerTest, BackKeyOnAScreenReturnsToThePreviousOne)
{
    manager()->runSceneByTag(SCENE_RANK_LIST, true);
    frames(30);
    // This second switch leaves SCENE_RANK_LIST in the scene record, which is the entry the back
    // key returns to and uses up.
    manager()->runSceneByTag(SCENE_LOTTERY, true);
    frames(30);
    ASSERT_EQ(manager()->getCurrentSceneTag(), SCENE_LOTTERY);
    zen::Director::getInstance()->getKeypadDispatcher()->keyBackClicked();
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_RANK_LIST);
    EXPECT_TRUE(manager()->getSceneRecord().empty());
}

TEST_F(BaseLayerTest, BackKeyOnADetachedLayerDoesNothing)
{
    manager()->runSceneByTag(SCENE_RANK_LIST, true);
    frames(30);
    manager()->runSceneByTag(SCENE_LOTTERY, true);
    frames(30);
    // Never added to a scene, so neither key may navigate: the current tag stays and the record
    // keeps its single entry.
    CBaseLayer* loose = makeBase();
    loose->keyBackClicked();
    loose->keyMenuClicked();
    EXPECT_EQ(manager()->getCurrentSceneTag(), SCENE_LOTTERY);
    EXPECT_EQ(manager()->getSceneRecord().size(), 1u);
}

TEST_F(BaseLayerTest, PauseStopsTheFrameLoopAndTheSoundAndResumeBringsThemBack)
{
    CPlatformUtil::sharedInstance()->playBackground("bgm/normal.ogg", true);
    const unsigned effect = CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    CBaseLayer* layer = makeBase();

    // The layer has no parent here, so pausing has to reach the director and the audio without
    // going through a scene.
    layer->onPause();
    EXPECT_FALSE(zen::Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_TRUE(audio.isEffectPaused(effect));

    layer->onResume();
    EXPECT_TRUE(zen::Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isEffectPaused(effect));
}

TEST_F(BaseLayerTest, TheSceneForwardsPauseAndResumeToItsMainLayerOnly)
{
    CBaseScene* scene = CBaseScene::create();
    scene->onPause(); // no main layer: nothing to reach
    EXPECT_TRUE(zen::Director::getInstance()->isAnimating());
    scene->setMainLayer(makeBase());
    scene->onPause();
    EXPECT_FALSE(zen::Director::getInstance()->isAnimating());
    scene->onResume();
    EXPECT_TRUE(zen::Director::getInstance()->isAnimating());
}

TEST_F(BaseLayerTest, ReplacingTheMainLayerRemovesTheOldOne)
{
    CBaseScene* scene = CBaseScene::create();
    CBaseLayer* first = makeBase();
    CBaseLayer* second = makeBase();
    scene->setMainLayer(first);
    scene->setMainLayer(second);
    // The first layer can still be read after its removal because the autorelease pool still holds
    // a reference to it.
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getMainLayer(), second);
}

// ---- shake ---------------------------------------------------------------------------------------

class ShakeTest : public AppTestBase {
protected:
    void SetUp() override
    {
        AppTestBase::SetUp();
        layer = makeBase();
        scene = CBaseScene::create();
        scene->setMainLayer(layer);
        zen::Director::getInstance()->runWithScene(scene);
        frames(1);
        // Seeding comes last, after the first frame, so the shake starts from a known point in the
        // random sequence and its offsets repeat on every run.
        seedRandom(7);
    }
    static bool atOrigin(const CBaseLayer* l) { return l->getPosition().x == 0.f && l->getPosition().y == 0.f; }
    static void advance(float dt) { zen::Director::getInstance()->stepFrame(dt); }

    CBaseLayer* layer = nullptr;
    CBaseScene* scene = nullptr;
};

TEST_F(ShakeTest, TenPairsOverATenthOfASecondTakeTwentyStepsAndEndAtTheOrigin)
{
    // Ten pairs are twenty steps, an offset and then a return, so 0.1 s / 20 gives the 0.005 s
    // step.
    layer->shakeScene(0.1f, 10, 5.f, 1.f);
    int offsets = 0;
    int steps = 0;
    zen::Vec2 previous = layer->getPosition();
    // One step every 0.005 s.
    for (int frame = 0; frame < 40; ++frame) {
        // The first frame passes no time; the other 39 cover 0.195 s, almost twice the shake, so
        // any step beyond the twentieth would be counted too.
        advance(frame == 0 ? 0.f : 0.005f);
        const zen::Vec2 now = layer->getPosition();
        // Steps are seen only as changes of position, so a frame that leaves the layer where it
        // was counts as none.
        if (now.x != previous.x || now.y != previous.y) {
            ++steps;
            if (!atOrigin(layer)) {
                ++offsets;
                // The bound is the sum of both ranges, 5 + 1, on each axis and in either
                // direction.
                EXPECT_LE(std::fabs(now.x), 6.f);
                EXPECT_LE(std::fabs(now.y), 6.f);
                EXPECT_TRUE(atOrigin(layer) || steps % 2 == 1) << "offsets and returns alternate";
            }
        }
        previous = now;
    }
    EXPECT_EQ(offsets, 10);
    EXPECT_EQ(steps, 20);
    EXPECT_TRUE(atOrigin(layer));
    EXPECT_FALSE(layer->isScheduled(&CBaseLayer::shakeStep));
    // Both ranges keep their values after the shake has ended.
    EXPECT_FLOAT_EQ(layer->getShakeRangeA(), 5.f);
    EXPECT_FLOAT_EQ(layer->getShakeRangeB(), 1.f);
}

TEST_F(ShakeTest, EndingAShakeInTheMiddlePutsTheLayerBackAtOnce)
{
    layer->shakeScene(1.f, 10, 5.f, 1.f);
    advance(0.f);
    // 1 s over twenty steps is 0.05 s each, so 0.06 s reaches the first offset but not the return
    // at 0.1 s.
    advance(0.06f); // one step of 0.05 s
    ASSERT_FALSE(atOrigin(layer));
    layer->endShakeScene();
    EXPECT_TRUE(atOrigin(layer));
    EXPECT_FALSE(layer->isScheduled(&CBaseLayer::shakeStep));
    // Long enough for two more steps, so a shake that was still scheduled would have had time to
    // move the layer.
    advance(0.1f);
    EXPECT_TRUE(atOrigin(layer));
}

TEST_F(ShakeTest, ANewShakeStartsFromTheOrigin)
{
    // A displaced start shows that the shake drops the old position: it must be gone by the first,
    // zero-length frame.
    layer->setPosition(30.f, -12.f);
    layer->shakeScene(0.1f, 10, 0.f, 0.f);
    // With no range every offset is the bound itself: the layer never leaves the origin.
    for (int i = 0; i < 25; ++i) {
        advance(i == 0 ? 0.f : 0.005f);
        EXPECT_TRUE(atOrigin(layer));
    }
}

TEST_F(ShakeTest, AShakeWithoutStepsOnlyResetsThePosition)
{
    layer->setPosition(3.f, 4.f);
    // Zero pairs leave nothing to schedule, yet the position is reset within the call itself, as
    // no frame is advanced before the checks.
    layer->shakeScene(0.1f, 0, 5.f, 1.f);
    EXPECT_TRUE(atOrigin(layer));
    EXPECT_FALSE(layer->isScheduled(&CBaseLayer::shakeStep));
}

} // namespace
