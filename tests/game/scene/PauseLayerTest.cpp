// The pause menu: its layout, the switches, the countdown before the run moves again, leaving the
// run, and what the back key and a return from the background do in each state of a run.

#include "engine/core/ActionManager.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/Sprite.h"
#include "game/scene/CHudLayer.h"
#include "game/ui/CMenuItemSimple.h"
#include "tests/support/RunScreenFixture.h"

using namespace zrtest;

namespace {

// Shared ground for the pause menu tests. Each test starts a run through the base fixture, opens
// the menu with game->pause(), show() or a tap, and then reads the menu's nodes, the archive, the
// audio and the files on disk. Time moves only when a test calls run(), so checks placed between
// two run() calls see one frozen moment.
class PauseLayerTest : public RunTest {
protected:
    // Looks the menu up through the game layer on each call, so call it only after startGame() has
    // succeeded and not once the run's scene has been left.
    CPauseLayer* pauseLayer() { return gameLayer()->getPauseLayer(); }
    /// The bottom-left corner of an item in world space.
    static zen::Vec2 origin(const zen::Node* node) { return node->convertToWorldSpace({0.f, 0.f}); }
};

TEST_F(PauseLayerTest, SitsHiddenOnTheSceneAboveTheRun)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    CPauseLayer* menu = pauseLayer();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), game->getParent());
    EXPECT_EQ(menu->getZOrder(), CGameLayer::kPauseZ);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->isTouchEnabled());
    // The menu that takes the touches while the layer is modal must be the very one that holds the
    // buttons, so the two getters are compared as pointers.
    EXPECT_EQ(menu->getModelMenu(), menu->getMenu());
    EXPECT_EQ(menu->getOpacity(), 150);
    EXPECT_EQ(menu->getCountdownLabel()->getString(), "");
}

TEST_F(PauseLayerTest, PlacesItsButtonsInTheCornersAndItsPlateInTheMiddle)
{
    ASSERT_NE(startGame(), nullptr);
    CPauseLayer* menu = pauseLayer();
    // All margins below are fractions of the screen size, so the expected places follow the
    // display instead of being fixed pixels.
    const float W = CDisplay::width, H = CDisplay::height;
    const float musicWidth = menu->getMusicToggle()->getContentSize().width;
    const float backWidth = menu->getBackItem()->getContentSize().width;
    struct Case {
        const char* name;
        zen::Node* item;
        zen::Vec2 anchor;
        zen::Vec2 at;
    };
    // With anchor (1, 1) or (1, 0) the position is the button's right top or right bottom corner.
    // With W = 1000 and a leave button 100 wide, continue ends 10 from the right edge and leave
    // ends at 10 + 100 + 30 = 140 from it. The lights share the centre point and are pushed apart
    // by their anchors alone: 1.3 leaves the right edge of light 1 0.3 widths left of the centre,
    // and -0.3 leaves the left edge of light 2 0.3 widths right of it.
    const Case cases[] = {
        {"music",
         menu->getMusicToggle(),
         {1, 1},
         {CDisplay::right - 0.01f * W - musicWidth - 0.03f * W, CDisplay::top - 0.01f * H}},
        {"sound", menu->getSoundToggle(), {1, 1}, {CDisplay::right - 0.01f * W, CDisplay::top - 0.01f * H}},
        {"leave",
         menu->getBackItem(),
         {1, 0},
         {CDisplay::right - 0.01f * W - backWidth - 0.03f * W, CDisplay::bottom + 0.01f * H}},
        {"continue", menu->getContinueItem(), {1, 0}, {CDisplay::right - 0.01f * W, CDisplay::bottom + 0.01f * H}},
        {"light 1", menu->getLight(0), {1.3f, 0.5f}, {CDisplay::cx, CDisplay::cy}},
        {"light 2", menu->getLight(1), {-0.3f, 0.5f}, {CDisplay::cx, CDisplay::cy}},
        {"countdown", menu->getCountdownLabel(), {0.5f, 0.f}, {CDisplay::cx, CDisplay::cy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.item, nullptr);
        EXPECT_FLOAT_EQ(c.item->getAnchorPoint().x, c.anchor.x);
        EXPECT_FLOAT_EQ(c.item->getAnchorPoint().y, c.anchor.y);
        // A position is relative to the parent, and the items need not share one, so each is taken
        // to world space through its own parent before it is compared.
        const zen::Vec2 world = c.item->getParent()->convertToWorldSpace(c.item->getPosition());
        EXPECT_NEAR(world.x, c.at.x, 0.01f);
        EXPECT_NEAR(world.y, c.at.y, 0.01f);
    }
    // The power figure sits in the leave button, near its top.
    const zen::Node* back = menu->getBackItem();
    EXPECT_EQ(menu->getPowerLabel()->getParent(), back);
    // The label is a child of the button, so its position counts from the button's bottom-left
    // corner and scales with the button's size.
    EXPECT_FLOAT_EQ(menu->getPowerLabel()->getPositionX(), 0.44f * back->getContentSize().width);
    EXPECT_FLOAT_EQ(menu->getPowerLabel()->getPositionY(), 0.8f * back->getContentSize().height);
    // Light 1 is the mirror image; both lights play their frames for ever.
    EXPECT_TRUE(menu->getLight(0)->isFlipX());
    EXPECT_FALSE(menu->getLight(1)->isFlipX());
    zen::ActionManager* actions = zen::Director::getInstance()->getActionManager();
    // Exactly one action each: none would mean a still light, two that the animation was started
    // twice on the same node.
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(menu->getLight(0)), 1u);
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(menu->getLight(1)), 1u);
    // Every button lies inside the visible screen.
    for (const zen::Node* item :
         {static_cast<const zen::Node*>(menu->getMusicToggle()), static_cast<const zen::Node*>(menu->getSoundToggle()),
          static_cast<const zen::Node*>(menu->getBackItem()), static_cast<const zen::Node*>(menu->getContinueItem())}) {
        // The local origin is the bottom-left corner whatever the anchor is, so the same check
        // serves buttons anchored at the top and at the bottom.
        const zen::Vec2 lo = origin(item);
        EXPECT_GE(lo.x, CDisplay::left);
        EXPECT_GE(lo.y, CDisplay::bottom);
        EXPECT_LE(lo.x + item->getContentSize().width, CDisplay::right);
        EXPECT_LE(lo.y + item->getContentSize().height, CDisplay::top);
    }
}

// The menu keeps no settings of its own that outlive a show(): power and both switches are read
// from the archive each time it is shown.
TEST_F(PauseLayerTest, ShowsThePowerAndTheSwitchesAsTheArchiveHasThem)
{
    ASSERT_NE(startGame(), nullptr);
    struct Case {
        bool music, sound;
        int power;
    };
    // All four on/off pairs, so that a switch wired to the other one's setting shows up in the
    // mixed rows. The powers include 0, which must be printed as "0", and a figure of two digits.
    const Case cases[] = {{true, true, 6}, {false, true, 0}, {true, false, 3}, {false, false, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " sound " << c.sound);
        archive()->setBgmOpen(c.music);
        archive()->setSoundOpen(c.sound);
        archive()->setPower(c.power, false);
        // The menu is not hidden between the rows, so from the second row on show() is called on a
        // visible menu and has to refresh it all the same.
        pauseLayer()->show();
        EXPECT_TRUE(pauseLayer()->isVisible());
        EXPECT_EQ(pauseLayer()->getPowerLabel()->getString(), std::to_string(c.power));
        EXPECT_EQ(pauseLayer()->getMusicToggleIndex(), c.music ? CPauseLayer::kToggleOn : CPauseLayer::kToggleOff);
        EXPECT_EQ(pauseLayer()->getSoundToggleIndex(), c.sound ? CPauseLayer::kToggleOn : CPauseLayer::kToggleOff);
    }
}

TEST_F(PauseLayerTest, TheSwitchesTurnMusicAndSoundOffAndOnAndAreRemembered)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    game->pause();
    CPauseLayer* menu = pauseLayer();
    ASSERT_TRUE(menu->isVisible());
    // Frames are compared by pointer: the first tap must change the picture, and the second must
    // bring back this same frame.
    const zen::SpriteFrame* musicOn = menu->getMusicToggle()->getNormalImage()->getDisplayFrame();

    tap(menu->getMusicToggle());
    EXPECT_EQ(menu->getMusicToggleIndex(), CPauseLayer::kToggleOff);
    EXPECT_FALSE(archive()->getBgmOpen());
    EXPECT_NE(menu->getMusicToggle()->getNormalImage()->getDisplayFrame(), musicOn);
    // The tap itself has to write the user config, as nothing here asks for a save. The search is
    // for exact text, so it relies on the flag being written as 0 with no space after the colon.
    EXPECT_NE(readWritable(CArchiveUtil::kUserConfigFileName).find("\"bgmOpen\":0"), std::string::npos);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    tap(menu->getSoundToggle());
    EXPECT_EQ(menu->getSoundToggleIndex(), CPauseLayer::kToggleOff);
    EXPECT_FALSE(archive()->getSoundOpen());
    EXPECT_NE(readWritable(CArchiveUtil::kUserConfigFileName).find("\"soundOpen\":0"), std::string::npos);

    // Turning music on again must start the fight track at once, even though the run is still
    // paused.
    tap(menu->getMusicToggle());
    EXPECT_EQ(menu->getMusicToggleIndex(), CPauseLayer::kToggleOn);
    EXPECT_TRUE(archive()->getBgmOpen());
    EXPECT_EQ(menu->getMusicToggle()->getNormalImage()->getDisplayFrame(), musicOn);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_NE(audio.getMusicPath().find("bgm/fight"), std::string::npos);
    // Flipping a switch leaves the run paused.
    EXPECT_TRUE(game->getPauseAll());
    EXPECT_TRUE(menu->isVisible());
}

// Walks the whole countdown: the tap hides the buttons and the decoration but leaves the layer up,
// four numbers are shown for one second each, and then the layer hides and puts its parts back.
TEST_F(PauseLayerTest, ContinueCountsThreeTwoOneZeroAndTheRunMovesFourSecondsAfterTheTap)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    // Lets the run cover some ground first, so that the distance compared below comes from a run
    // that was really moving.
    run(0.5f);
    tap(game->getHudLayer()->getPauseItem());
    CPauseLayer* menu = pauseLayer();
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(game->getPauseAll());
    // Read while frozen. The loop compares it for exact equality, since a paused run may not creep
    // forward even by a fraction.
    const float distance = manager()->getDistance();

    tap(menu->getContinueItem());
    EXPECT_FALSE(menu->getMenu()->isVisible());
    EXPECT_FALSE(menu->getDecoration()->isVisible());
    EXPECT_TRUE(menu->isCountingDown());
    // What is on screen a little after each second, and whether the run is still frozen.
    const char* expected[] = {"3", "2", "1", "0"};
    // Each pass checks first and then lets a second go by. "3" is therefore seen right after the
    // tap, "0" after three seconds with the run still frozen, and the last run(1.f) carries the
    // clock to the four seconds at which the run is released.
    for (int second = 0; second < 4; ++second) {
        SCOPED_TRACE(second);
        EXPECT_EQ(menu->getCountdownLabel()->getString(), expected[second]);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(game->getPauseAll());
        EXPECT_EQ(manager()->getDistance(), distance);
        run(1.f);
    }
    EXPECT_FALSE(game->getPauseAll());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->isCountingDown());
    EXPECT_EQ(menu->getCountdownLabel()->getString(), "");
    // The menu is whole again for the next pause.
    EXPECT_TRUE(menu->getMenu()->isVisible());
    EXPECT_TRUE(menu->getDecoration()->isVisible());
    // The distance can only grow once time passes after the release, so half a second is run
    // before it is compared.
    run(0.5f);
    EXPECT_GT(manager()->getDistance(), distance);
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
}

// The menu has to swallow touches meant for the layers under it. Both a raw drag and a tap on a
// real button below are tried, as they are handled by different layers.
TEST_F(PauseLayerTest, WhileShownOnlyItsButtonsReactToTouches)
{
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    run(0.3f);
    game->pause();
    // Taken after the pause, so any later difference comes from the drag and not from the run.
    const float heroX = player()->getPositionX();
    // A drag across the screen does not steer the frozen hero, and the HUD's pause button,
    // under the dimming, does not continue the run.
    const int finger = 900;
    touches()->touchBegan(finger, {CDisplay::cx, CDisplay::cy});
    touches()->touchMoved(finger, {CDisplay::cx + 150.f, CDisplay::cy});
    touches()->touchEnded(finger, {CDisplay::cx + 150.f, CDisplay::cy});
    tap(game->getHudLayer()->getPauseItem());
    // Gives a late reaction time to show: a move applied on a later frame, or a countdown begun by
    // the wrong button, would otherwise go unseen.
    run(0.2f);
    EXPECT_FLOAT_EQ(player()->getPositionX(), heroX);
    EXPECT_TRUE(game->getPauseAll());
    EXPECT_TRUE(pauseLayer()->isVisible());
}

// Leaving throws the run away. Gold, best score and best distance in the archive stay as they
// were, and so does the archive file, byte for byte.
TEST_F(PauseLayerTest, LeavingGoesToTheReadyScreenAndWritesNothing)
{
    // The ready screen is not written yet: a plain screen stands in for it.
    CSceneManager::sharedManager()->setFactory(SCENE_GAME_SHOP,
                                               []() -> CBaseLayer* { return zen::createObject<CBaseLayer>(); });
    CGameLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    // Saves first, so that there is a file to compare with and it already holds the current state.
    ASSERT_TRUE(archive()->saveArchive());
    const std::string before = readWritable(CArchiveUtil::kArchiveFileName);
    const int gold = archive()->getGold();
    // Two seconds of running and 30 gold give the run something that could wrongly be kept.
    // Without them the checks on distance and gold would prove nothing.
    run(2.f);
    manager()->appendGold(30);
    game->pause();
    tap(pauseLayer()->getBackItem());
    // Leaves time for the change of scene to finish before the scene tag is read.
    run(1.f);
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_GAME_SHOP);
    EXPECT_TRUE(CSceneManager::sharedManager()->getSceneRecord().empty());
    // The run's object manager goes with the run, so manager() must not be used from here on.
    EXPECT_FALSE(CObjectManager::hasSharedManager());
    EXPECT_EQ(archive()->getGold(), gold);
    EXPECT_EQ(archive()->getHeighScore(), 0);
    EXPECT_EQ(archive()->getHeightDistance(), 0);
    // Catches any write to the archive on the way out, also in fields that are not checked one by
    // one above.
    EXPECT_EQ(readWritable(CArchiveUtil::kArchiveFileName), before);
}

// Creation has to return null and log the cause when the lights' frames are missing, instead of
// giving a menu without lights.
TEST_F(PauseLayerTest, BuildingFailsWithoutTheLightsFrames)
{
    const std::string fixtures = ZR_TEST_FIXTURES;
    zen::FileUtils::instance().setAssetRoot(fixtures + "/pause_revive/lights");
    // Control case: create() works with the lights present, so the null further down comes from
    // what the second asset root lacks and not from the test's setup.
    EXPECT_NE(zen::RefPtr<CPauseLayer>(CPauseLayer::create()), nullptr);
    // The frames loaded by the control case are still cached and would be found again without
    // touching the new asset root, so the cache has to be emptied.
    zen::SpriteFrameCache::instance().removeAll();
    // Drops the lines of the control case, so that a match below can only come from the failing
    // creation.
    logs.clear();
    zen::FileUtils::instance().setAssetRoot(fixtures + "/pause_revive/no_lights");
    EXPECT_EQ(CPauseLayer::create(), nullptr);
    bool told = false;
    for (const std::string& line : logs)
        told = told || line.find("lights") != std::string::npos;
    EXPECT_TRUE(told);
}

// ---- the back key and the return from the background, state by state -----------------------

enum class RunState { Running, Paused, Counting, LastLifeChoice, Dying, ReviveOffer };
// The two ways an interruption reaches the game layer: keyBackClicked() and onResume(). Both must
// lead to the same result in each state.
enum class Event { BackKey, BackFromBackground };

// One state of a run and what an interruption does there. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
struct StateCase {
    RunState state;
    const char* name;
    bool menuOpens; ///< the pause menu opens (the run was moving)
};

// googletest finds this by the argument's type, so it must stay in the same namespace as
// StateCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs each state with each event, 6 x 2 = 12 tests, every one from a fresh run that enter()
// brings into the state.
class RunStateTest : public RunTest, public testing::WithParamInterface<std::tuple<StateCase, Event>> {
protected:
    /// Brings a fresh run into `state`.
    void enter(RunState state)
    {
        // An ASSERT in here only leaves this helper, not the test that called it. The caller has
        // to ask HasFatalFailure() before going on.
        CGameLayer* game = startGame();
        ASSERT_NE(game, nullptr);
        run(0.5f);
        switch (state) {
        case RunState::Running:
            break;
        case RunState::Paused:
            game->pause();
            break;
        // 1.2 seconds into a countdown of four: the number has changed once and the run is still
        // frozen.
        case RunState::Counting:
            game->pause();
            tap(game->getPauseLayer()->getContinueItem());
            run(1.2f);
            break;
        // Owning a die sprint makes the last hit open the rescue offer. Without something to offer
        // the revive offer would come up instead.
        case RunState::LastLifeChoice:
            archive()->setConsumePropCount(CONSUME_DIE_SPRINT, 1);
            lastHit();
            ASSERT_TRUE(game->getPropsLayer()->isVisible());
            break;
        // Same start as above, but the offer is left to run out. It lasts three seconds, so after
        // 3.1 the hero is dying and the run moves again until the revive offer freezes it.
        case RunState::Dying:
            archive()->setConsumePropCount(CONSUME_DIE_SPRINT, 1);
            lastHit();
            run(3.1f);
            ASSERT_EQ(player()->getState(), ACTOR_STATE_DIE);
            ASSERT_FALSE(game->getPauseAll());
            break;
        // No die sprint is given here, so the last hit leads to the revive offer.
        case RunState::ReviveOffer:
            lastHit();
            ASSERT_TRUE(runUntilReviveOffer());
            break;
        }
    }
};

TEST_P(RunStateTest, OpensThePauseMenuOnlyFromAMovingRunAndAlwaysPausesSound)
{
    const auto [c, event] = GetParam();
    enter(c.state);
    if (HasFatalFailure())
        return;
    CGameLayer* game = gameLayer();
    CPauseLayer* menu = game->getPauseLayer();
    CReviveLayer* revive = game->getReviveLayer();
    CPropsPromptLayer* props = game->getPropsLayer();
    // Everything is noted before the event, because several checks below ask that the event
    // changed nothing rather than for a fixed value.
    const bool menuBefore = menu->isVisible();
    const bool pausedBefore = game->getPauseAll();
    const bool reviveBefore = revive->isVisible();
    const int countdownBefore = revive->getCountdown();
    const std::size_t buttonsBefore = props->getButtonCount();

    if (event == Event::BackKey)
        game->keyBackClicked();
    else
        game->onResume();

    EXPECT_TRUE(game->getPauseAll());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    // The menu is up afterwards either because the event opened it or because it was up before, as
    // in Paused and Counting. In the two offer states it must stay hidden.
    EXPECT_EQ(menu->isVisible(), c.menuOpens || menuBefore);
    if (!c.menuOpens) {
        // Guards the table itself: a row may say that the menu stays shut only if the run already
        // stood still before the event.
        EXPECT_TRUE(pausedBefore);
        // An offer on screen survives the event: it is neither closed nor restarted, and its
        // countdown does not jump.
        EXPECT_EQ(revive->isVisible(), reviveBefore);
        EXPECT_EQ(revive->getCountdown(), countdownBefore);
        EXPECT_EQ(props->getButtonCount(), buttonsBefore);
    }
}

// The menu opens in Running and Dying, where the run moves, and in none of the frozen states. A
// new RunState needs a row here and a branch in enter().
const StateCase kStates[] = {
    {RunState::Running, "Running", true},    {RunState::Paused, "Paused", false},
    {RunState::Counting, "Counting", false}, {RunState::LastLifeChoice, "LastLifeChoice", false},
    {RunState::Dying, "Dying", true},        {RunState::ReviveOffer, "ReviveOffer", false},
};

INSTANTIATE_TEST_SUITE_P(EveryState, RunStateTest,
                         testing::Combine(testing::ValuesIn(kStates),
                                          testing::Values(Event::BackKey, Event::BackFromBackground)),
                         [](const testing::TestParamInfo<std::tuple<StateCase, Event>>& info) {
                             // Gives names such as Paused_BackKey and Paused_Foreground. The
                             // suffix is what keeps the two tests of one state apart.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Event::BackKey ? "_BackKey" : "_Foreground");
                         });

} // namespace
