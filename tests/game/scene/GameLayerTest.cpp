// The game layer: building, placement of the run's layers, the per-frame step and the lifecycle.

#include <algorithm>

#include "engine/core/ActionManager.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/run/CPhysicsWorld.h"
#include "game/scene/CBackStaticLayer.h"
#include "game/scene/CBackground.h"
#include "game/scene/CControlLayer.h"
#include "game/scene/CDisplayLayer.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CHudLayer.h"
#include "game/scene/CPauseLayer.h"
#include "game/scene/CPropsPromptLayer.h"
#include "game/scene/CReviveLayer.h"
#include "game/run/CBoss.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/data/CArchiveUtil.h"
#include "tests/support/GameLayerFixture.h"

using namespace zrtest;

namespace {

// Shared base for the tests here. One helper reads whether a node is stopped, the other works the
// HUD's pause button by touch. Each test that calls startGame() asserts on the result first,
// because the layers, the HUD and the offers are then reached through that pointer.
class GameLayerTest : public SceneTest {
protected:
    // True only when the node's schedules and its actions are both paused. A false result
    // therefore means that at least one of the two still runs, not that both do.
    static bool frozen(zen::Node* node)
    {
        zen::Director* d = zen::Director::getInstance();
        return d->getScheduler()->isTargetPaused(node) && d->getActionManager()->isTargetPaused(node);
    }
    /// Presses and releases the HUD's pause button.
    void pressPauseButton(CGameLayer* game)
    {
        zen::MenuItem* item = game->getHudLayer()->getPauseItem();
        // The centre is given in the item's own space, from its lower left corner, so the item's
        // anchor does not matter. A button of 100 by 40 is touched at its local point (50, 20).
        const zen::Vec2 at = item->convertToWorldSpace(
            {item->getContentSize().width * 0.5f, item->getContentSize().height * 0.5f});
        // Began and ended carry the same touch id and the same point, so the pair forms one tap
        // that stays on the button.
        touches()->touchBegan(7, at);
        touches()->touchEnded(7, at);
    }
};

TEST_F(GameLayerTest, TheRunsSheetsDecodeWhileItIsBuiltAndArePerfectWhenDrawn)
{
    // Built with its pictures decoding in the background: a sheet the first frame does not show is
    // still decoding after the build, already the size that its frames were cut to.
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    zen::TextureCache& cache = zen::TextureCache::instance();
    EXPECT_FALSE(cache.decodesInBackground()) << "only while the run is built";
    zen::Texture2D* monsters = cache.getTextureForKey("game/monster/monster.png");
    ASSERT_NE(monsters, nullptr);
    EXPECT_TRUE(monsters->isDecoding());
    // The size is read while the texture is still decoding. Comparing it further down with a
    // separately decoded copy shows that it was right before the pixels were there.
    const zen::Size header = monsters->getContentSize();
    zen::Image decoded;
    // The reference copy is loaded straight from the file and does not go through the texture
    // cache, so both sides of the comparison are decoded independently.
    ASSERT_TRUE(decoded.loadFile(zen::FileUtils::instance().fullPathForFilename("game/monster/monster.png")));
    const zen::Image& pixels = monsters->getImage();
    EXPECT_FALSE(monsters->isDecoding());
    ASSERT_EQ(header, zen::Size(static_cast<float>(decoded.width()), static_cast<float>(decoded.height())));
    // This has to be an assertion: std::equal reads as many bytes from the reference as the
    // texture holds, and would run past its end if the reference were smaller.
    ASSERT_EQ(pixels.byteSize(), decoded.byteSize());
    EXPECT_TRUE(std::equal(pixels.data(), pixels.data() + pixels.byteSize(), decoded.data()));
}

TEST_F(GameLayerTest, BuildsEveryLayerInItsPlace)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    zen::Node* scene = game->getParent();
    ASSERT_NE(scene, nullptr);
    // One row per layer with the parent and z order it must have. The parent matters as much as
    // the number: the HUD's 8 counts among the scene's children, while the physics world's 10
    // counts among those of the game layer.
    struct Case {
        const char* name;
        zen::Node* layer;
        zen::Node* parent;
        int z;
    };
    const Case cases[] = {
        {"background", game->getBackground(), game, 0}, {"back static", game->getBackStaticLayer(), game, 2},
        {"display", game->getDisplay(), game, 3},       {"front static", game->getFrontStaticLayer(), game, 4},
        {"control", game->getControlLayer(), game, 6},  {"hud", game->getHudLayer(), scene, 8},
        {"physics", game->getPhysicsWorld(), game, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.layer, nullptr);
        EXPECT_EQ(c.layer->getParent(), c.parent);
        EXPECT_EQ(c.layer->getZOrder(), c.z);
        EXPECT_TRUE(c.layer->isVisible());
    }
    // The offers and the pause menu are built hidden, all on the scene beside the HUD and above
    // it, so no HUD prompt ("500m!") draws over an offer's panel.
    const Case hidden[] = {
        {"props", game->getPropsLayer(), scene, 9},
        {"revive", game->getReviveLayer(), scene, 14},
        {"pause", game->getPauseLayer(), scene, 15},
    };
    for (const Case& c : hidden) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.layer, nullptr);
        EXPECT_EQ(c.layer->getParent(), c.parent);
        EXPECT_EQ(c.layer->getZOrder(), c.z);
    }
    EXPECT_FALSE(game->getReviveLayer()->isVisible());
    EXPECT_FALSE(game->getPauseLayer()->isVisible());

    EXPECT_EQ(manager()->getGameLayer(), game);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->getParent(), game->getDisplay());
    const std::string music = CPlatformUtil::sharedInstance()->getBackgroundPath();
    // Either of the two fight tracks may have been picked, so both are accepted and a failure
    // prints the path that was found.
    EXPECT_TRUE(music == "bgm/fight1.ogg" || music == "bgm/fight2.ogg") << music;
    EXPECT_TRUE(audio.isMusicLooping());
    EXPECT_EQ(game->getDisplay()->getGameLayer(), game);
    EXPECT_EQ(game->getControlLayer()->getGameLayer(), game);
}

TEST_F(GameLayerTest, AChildLayerForgetsTheGameLayerWhenItLeaves)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    // The reference keeps the control layer alive once its parent lets go of it; a raw pointer
    // could dangle after removeFromParent().
    zen::RefPtr<CControlLayer> control = game->getControlLayer();
    control->removeFromParent();
    EXPECT_EQ(control->getGameLayer(), nullptr);
    // A plain parent is no game layer.
    zen::RefPtr<zen::Node> plain = zen::Node::create();
    // The plain node itself hangs under the game layer, so the null result below also shows that a
    // game layer further up the tree is not picked up: the direct parent decides.
    game->addChild(plain.get());
    plain->addChild(control.get());
    EXPECT_EQ(control->getGameLayer(), nullptr);
}

TEST_F(GameLayerTest, FailsToBuildWithoutItsPictures)
{
    // Moves the asset root to the test's data directory, where the build does not find its
    // pictures. Creation must then return null, and the failed attempt must not leave a shared
    // object manager alive.
    zen::FileUtils::instance().setAssetRoot(data_.string());
    EXPECT_EQ(CGameLayer::create(), nullptr);
    EXPECT_FALSE(CObjectManager::hasSharedManager());
}

TEST_F(GameLayerTest, ABuiltLayerStaysFrozenUntilItsSceneHasFinishedEntering)
{
    zen::RefPtr<CGameLayer> game = CGameLayer::create();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->getPauseAll());
    // The step is called directly, without the scheduler, so a distance of zero shows that the
    // pause flag alone holds the run back.
    for (int i = 0; i < 10; ++i)
        game->update(kFrame);
    EXPECT_EQ(manager()->getDistance(), 0.f);

    // A scene reached through the scene manager's fade: frozen during the fade, moving after it.
    zen::Director::getInstance()->runWithScene(zen::Scene::create());
    frames(1);
    CSceneManager::sharedManager()->setFactory(SCENE_GAME,
                                               [] { return static_cast<CBaseLayer*>(CGameLayer::create()); });
    // Gives up the test's hold on the standalone layer before the scene manager is asked for a run
    // of its own. From here on the layer is fetched from the object manager.
    game = nullptr;
    CSceneManager::sharedManager()->runSceneByTag(SCENE_GAME, false);
    // Two frames are enough for the new layer to exist and few enough for the fade to be still
    // going on. The half second further down outlasts the fade.
    frames(2);
    CGameLayer* entering = manager()->getGameLayer();
    ASSERT_NE(entering, nullptr);
    EXPECT_TRUE(entering->getPauseAll());
    // A back key now only pauses the sound: the run is frozen already.
    entering->keyBackClicked();
    EXPECT_TRUE(entering->getPauseAll());
    EXPECT_FALSE(entering->isPausedByUser());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    run(0.5f);
    EXPECT_FALSE(entering->getPauseAll());
    run(0.5f);
    EXPECT_GT(manager()->getDistance(), 0.f);
}

TEST_F(GameLayerTest, StepsByTheConfiguredIntervalTimesTheTimeScaleWhateverTheFrameTime)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    const float speed = player()->getSpeed();
    ASSERT_GT(speed, 0.f);
    zen::Sprite* picture = game->getBackground()->getPicture(3);

    struct Case {
        float timeScale;
        float measuredFrame; // what the frame loop reports
    };
    // The first two rows differ only in the measured frame and must give the same step. The last
    // two do the same at half speed, with a frame far longer and one far shorter than the
    // configured interval.
    const Case cases[] = {{1.f, kFrame}, {1.f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeScale << " " << c.measuredFrame);
        manager()->setTimeScale(c.timeScale);
        EXPECT_FLOAT_EQ(game->getStepInterval(), kFrame * c.timeScale);
        // Distance and backdrop position are read anew for each row, so the checks measure just
        // the one frame that follows and not the sum of the earlier rows.
        const float distance = manager()->getDistance();
        const float y = picture->getPositionY();
        frames(1, c.measuredFrame);
        // The movement is rounded up to whole pixels. If speed times kFrame came to 10.2, the
        // delta would be 11 at full speed and 6 at half speed (5.1 rounded up), so half the time
        // scale does not always give exactly half the delta.
        const int delta = static_cast<int>(std::ceil(speed * kFrame * c.timeScale));
        EXPECT_EQ(player()->getDistDelta(), delta);
        // The backdrop moves by the hero's own delta, also while time runs slow.
        EXPECT_FLOAT_EQ(picture->getPositionY(), y - delta);
        // The distance grows from the rounded delta, not from the exact speed, at pixelToDistant
        // for every 128 pixels. A delta of 64 adds half of pixelToDistant. The tolerance absorbs
        // the float error of subtracting two running totals.
        EXPECT_NEAR(manager()->getDistance() - distance, delta / 128.f * CArchiveUtil::GlobalConfig.pixelToDistant,
                    1e-3);
    }
}

TEST_F(GameLayerTest, PauseFreezesTheRunItsStaticLayersAndSoundUntilResume)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    run(0.5f);
    // Puts a line into the back static layer before the pause, so that there is a sprite whose
    // freezing and release can be checked along with the layer and the hero.
    game->getBackStaticLayer()->warningLine(100.f, false, 5.f);
    zen::Sprite* line = game->getBackStaticLayer()->getLines()[0].line.get();

    game->pause();
    EXPECT_TRUE(game->getPauseAll());
    EXPECT_TRUE(game->isPausedByUser());
    EXPECT_TRUE(frozen(game));
    EXPECT_TRUE(frozen(player()));
    EXPECT_TRUE(frozen(line));
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    const float distance = manager()->getDistance();
    run(1.f);
    // Exact equality is meant here: not a single step may have run during the paused second.
    EXPECT_EQ(manager()->getDistance(), distance);

    game->resume();
    EXPECT_FALSE(game->getPauseAll());
    EXPECT_FALSE(frozen(game));
    EXPECT_FALSE(frozen(player()));
    EXPECT_FALSE(frozen(line));
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    run(0.5f);
    EXPECT_GT(manager()->getDistance(), distance);
}

TEST_F(GameLayerTest, TheBackKeyPausesTheRunBehindThePauseMenu)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    game->keyBackClicked();
    EXPECT_TRUE(game->isPausedByUser());
    EXPECT_TRUE(game->getPauseLayer()->isVisible());
    const float distance = manager()->getDistance();
    // The run is given time to move after each press, since a distance compared right after the
    // key would be equal in any case.
    run(0.5f);
    EXPECT_EQ(manager()->getDistance(), distance);
    // A second press leaves the run paused: only the menu's continue button resumes it.
    game->keyBackClicked();
    EXPECT_TRUE(game->getPauseAll());
    run(0.5f);
    EXPECT_EQ(manager()->getDistance(), distance);
    game->resume();
    EXPECT_FALSE(game->getPauseAll());
    run(0.5f);
    EXPECT_GT(manager()->getDistance(), distance);
}

TEST_F(GameLayerTest, ABackKeyWhileFrozenForAnotherReasonOnlyPausesSound)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    // This sets the run's flag and nothing more. The scheduler and the actions of the layer go on,
    // which is why frozen() is expected to be false below, unlike after pause().
    game->setPauseAll(true); // as during an offer
    // The second press guards against toggling: it must neither release the run nor turn the
    // freeze into a pause by the user.
    for (int press = 0; press < 2; ++press) {
        game->keyBackClicked();
        EXPECT_TRUE(game->getPauseAll());
        EXPECT_FALSE(game->isPausedByUser());
        EXPECT_FALSE(frozen(game));
        EXPECT_TRUE(audio.isBackgroundMusicPaused());
    }
}

TEST_F(GameLayerTest, ComingBackFromTheBackgroundAlwaysLeavesTheRunPaused)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    // Called twice on a running game: the first call must pause it and the second must find it
    // paused and leave it so.
    game->onResume();
    EXPECT_TRUE(game->isPausedByUser());
    game->onResume(); // no toggling here
    EXPECT_TRUE(game->isPausedByUser());
    EXPECT_TRUE(game->getPauseAll());
}

TEST_F(GameLayerTest, ThePauseButtonFreezesThePropBarsTheBackKeyDoesNot)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    zen::ProgressTimer* bar = game->getHudLayer()->getPropBar(PROP_PROG_MAGNET);
    // Ten seconds are longer than the whole test, which runs 3.5 seconds, so the bar cannot fill
    // up and hide while its percentage is being compared.
    game->getHudLayer()->setPropProgress(PROP_PROG_MAGNET, 10.f);
    run(0.5f);

    pressPauseButton(game);
    EXPECT_TRUE(game->isPausedByUser());
    // Read after the press, so the equality below covers only the time in which the bar has to
    // stand still.
    float p = bar->getPercentage();
    run(1.f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), p);
    game->resume(); // what the pause menu's countdown ends with: the run and the bars go on
    EXPECT_FALSE(game->getPauseAll());
    run(1.f);
    EXPECT_GT(bar->getPercentage(), p);

    // The back key pauses the run but leaves the HUD's bars going, so the same second that changed
    // nothing after the button press must now raise the percentage.
    game->keyBackClicked();
    p = bar->getPercentage();
    run(1.f);
    EXPECT_GT(bar->getPercentage(), p);
    game->resume();
}

TEST_F(GameLayerTest, ARescueResumesTheRunButNotTheHudBars)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    zen::ProgressTimer* bar = game->getHudLayer()->getPropBar(PROP_PROG_DOUBLE_SCORE);
    game->getHudLayer()->setPropProgress(PROP_PROG_DOUBLE_SCORE, 10.f);
    run(0.5f);
    // Calls the button's handler directly with a null sender, which stops the run and the bars
    // together and gives the rescue something to release.
    game->getHudLayer()->onPause(nullptr);
    const float p = bar->getPercentage();
    // Releases the run, the layer's schedules and the music, but not the bars. They wait for
    // resume(), which the last lines use to show that the bar was held and not lost.
    game->gameOverResume();
    EXPECT_FALSE(game->getPauseAll());
    EXPECT_FALSE(frozen(game));
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    run(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), p);
    game->resume();
    run(0.5f);
    EXPECT_GT(bar->getPercentage(), p);
}

TEST_F(GameLayerTest, TheLastLifeGoesThroughTheOffersToTheClosingScene)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    run(0.5f);
    game->gameOverChoose();
    EXPECT_TRUE(game->getPauseAll());
    // Without a rescue prop in stock the revive offer follows; nobody takes it, and when its
    // countdown runs out the run ends in the closing scene.
    for (int i = 0; i < 1800 && !game->getReviveLayer()->isVisible(); ++i)
        frames(1);
    EXPECT_TRUE(game->getReviveLayer()->isVisible());
    EXPECT_TRUE(game->getPauseAll());
    // The scene tag can already name the closing scene while the game scene is still fading out,
    // so the check for the object manager has to wait for the extra second below.
    for (int i = 0; i < 1800 && CSceneManager::sharedManager()->getCurrentSceneTag() != SCENE_CLOSING; ++i)
        frames(1);
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_CLOSING);
    run(1.f); // the fade to the closing scene takes the game scene down
    EXPECT_FALSE(CObjectManager::hasSharedManager());
}

TEST_F(GameLayerTest, LeavingTheGameSceneEndsTheRunAndTheNextVisitStartsAfresh)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    run(1.f);
    ASSERT_GT(manager()->getDistance(), 0.f);
    // The HUD hangs on the scene and not on the game layer. Holding it here lets the test ask for
    // its parent after the scene has gone.
    zen::RefPtr<CHudLayer> hud = game->getHudLayer();
    zen::Director::getInstance()->replaceScene(zen::Scene::create());
    frames(1);
    EXPECT_EQ(hud->getParent(), nullptr);
    // Draining the pool releases what was autoreleased during the change of scenes. The object
    // manager must then be gone even though the test still holds the HUD.
    zen::AutoreleasePool::instance().drain();
    EXPECT_FALSE(CObjectManager::hasSharedManager());

    CGameLayer* again = startGame();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(manager()->getGameLayer(), again);
    EXPECT_EQ(manager()->getDistance(), 0.f);
    EXPECT_EQ(manager()->getScore(), 0);
}

// A rescue offer the player pauses before choosing: the press only pauses the sound (the run is
// frozen already), so the bars must go on with the rescued run and hide when their effect ends.
struct PausedRescueCase {
    const char* name;
    ConsumePropType prop; ///< the rescue in stock
};

class PausedRescueTest : public GameLayerTest, public ::testing::WithParamInterface<PausedRescueCase> {};

TEST_P(PausedRescueTest, APropBarLeavesWhenItsEffectEnds)
{
    const PausedRescueCase& c = GetParam();
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // Exactly one of the two props is in stock, so the offer has a single button and button 0 is
    // the rescue under test. The stock is set before startGame().
    archive->setConsumePropCount(CONSUME_DIE_SPRINT, c.prop == CONSUME_DIE_SPRINT ? 1 : 0);
    archive->setConsumePropCount(CONSUME_RELAY, c.prop == CONSUME_RELAY ? 1 : 0);
    // The relay case also needs a spare actor, which is unlocked before it is chosen.
    if (c.prop == CONSUME_RELAY) {
        archive->setActorLocked(ACTOR_WOMAN, false);
        archive->setSpareActor(ACTOR_WOMAN);
    }
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    zen::ProgressTimer* bar = game->getHudLayer()->getPropBar(PROP_PROG_MAGNET);
    // The bar gets 0.5 seconds before the offer and up to 2.5 after the rescue, more than its 2
    // seconds. Had it stayed stopped, it would still be visible at about a quarter.
    game->getHudLayer()->setPropProgress(PROP_PROG_MAGNET, 2.f);
    run(0.5f);

    game->gameOverChoose();
    CPropsPromptLayer* offer = game->getPropsLayer();
    ASSERT_EQ(offer->getButtonCount(), 1u);
    pressPauseButton(game);
    frames(1);
    EXPECT_FALSE(game->getPauseLayer()->isVisible());
    tapNode(offer->getButton(0));
    frames(1);
    ASSERT_FALSE(game->getPauseAll()) << "the rescue resumes the run";

    run(2.5f);
    EXPECT_FALSE(bar->isVisible());
    // A full percentage shows that the bar ran to its end and was not merely hidden on the way.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
}

// The last argument names each case after its struct field. GoogleTest accepts only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Rescues, PausedRescueTest,
                         ::testing::Values(PausedRescueCase{"DieSprint", CONSUME_DIE_SPRINT},
                                           PausedRescueCase{"Relay", CONSUME_RELAY}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameLayerTest, TheBossWaitsNoLongerWhileTheRunIsPaused)
{
    CArchiveUtil::sharedArchive()->setConsumePropCount(CONSUME_DIE_SPRINT, 1);
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    run(0.2f);
    // The boss's wait must count run time only. The test lets the run go on and freezes it in
    // turns, with each freeze long enough to end the wait if frozen time counted.
    zen::RefPtr<CBoss> boss = manager()->createBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->getBossState(), BOSS_STATE_WAIT);

    pressPauseButton(game);
    run(5.f);
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_WAIT) << "the pause menu holds the wait";
    tapNode(game->getPauseLayer()->getContinueItem());
    run(4.2f); // the menu's countdown, the run still frozen
    ASSERT_FALSE(game->getPauseAll());
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_WAIT);
    run(1.5f);
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_WAIT) << "the wait goes on where it stopped";

    // The last-life choice freezes the run too, until the rescue resumes it.
    game->gameOverChoose();
    ASSERT_EQ(game->getPropsLayer()->getButtonCount(), 1u);
    // These two frozen seconds would bring the 1.5 seconds already waited to 3.5, past the limit
    // of three, if the choice did not hold the wait.
    run(2.f);
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_WAIT);
    tapNode(game->getPropsLayer()->getButton(0));

    frames(1);
    ASSERT_FALSE(game->getPauseAll());
    // Run time is now about 2.5 seconds, 1.5 before the choice and 1 here, plus the little left of
    // the 4.2 seconds after the countdown. The next second takes it past three.
    run(1.f);
    EXPECT_EQ(boss->getBossState(), BOSS_STATE_WAIT);
    run(1.f);
    EXPECT_NE(boss->getBossState(), BOSS_STATE_WAIT) << "three seconds of the run have passed";
}

// How the run is frozen and let go again.
struct FreezeCase {
    const char* name;
    void (CGameLayer::*freeze)();
};

class BossDyingFreezeTest : public GameLayerTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(BossDyingFreezeTest, AKilledBossStaysForItsWholeDyingTime)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    run(0.2f);
    // The reference keeps the boss alive after it leaves its parent, because the last check still
    // reads getParent() from it.
    zen::RefPtr<CBoss> boss = manager()->createBoss();
    ASSERT_NE(boss, nullptr);
    boss->die();
    const float dying = CArchiveUtil::GlobalConfig.bossDisappearTime;
    ASSERT_GT(dying, 0.5f);
    ASSERT_LT(dying, 2.5f) << "the revive offer must not run out during the test";

    // With a dying time of 2 seconds the boss gets 1 second here, then 3 frozen ones, then 1.2
    // after resume(). The frozen stretch alone outlasts the dying time, so a sequence that did not
    // wait would have removed the boss by then.
    run(0.5f * dying);
    (game->*GetParam().freeze)();
    run(dying + 1.f);
    EXPECT_NE(boss->getParent(), nullptr) << "the dying sequence waits for the run";
    EXPECT_EQ(manager()->getPendingDropCount(), 0u);
    game->resume();
    run(0.5f * dying + 0.2f);
    EXPECT_EQ(boss->getParent(), nullptr) << "the boss is gone once the run has had its dying time";
}

INSTANTIATE_TEST_SUITE_P(Freezes, BossDyingFreezeTest,
                         ::testing::Values(FreezeCase{"PauseMenu", &CGameLayer::pause},
                                           FreezeCase{"ReviveOffer", &CGameLayer::gameOver}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
