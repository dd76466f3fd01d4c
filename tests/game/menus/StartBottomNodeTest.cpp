// The start panel: spending a power point on the ready screen and the "-1" animation into the
// run, the power figures, countdown and full mark, the "gear_err" box and the power purchase,
// the start button on the hub, the hero button, and the blessing written on the start button.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ScreenFixture.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/Plist.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/CPowerSchedule.h"
#include "game/menus/CGameShopLayer.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CStartBottomNode.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"

using namespace zrtest;

namespace {

/// The blessing descriptions as the panel's text file has them.
std::string shippedBlessText(int bless)
{
    // Blessing 3 is read from the key "Selectitem3" under "ItemDesc". The two bracketed fallbacks
    // are no real descriptions, so a missing file or key makes a comparison with the panel fail
    // instead of matching an empty label.
    zen::PlistValue texts;
    if (!zen::readPlistFile(CStartBottomNode::kTextFile, texts) || !texts.get("ItemDesc"))
        return "<no texts>";
    return texts.get("ItemDesc")->getString("Selectitem" + std::to_string(bless), "<missing>");
}

// Hosts the start panel either on the real ready screen or on a plain screen with a chosen tag.
// The tests rely on the fixture starting with a full stock of 6 points, no runs played and no
// archive on disk.
class StartPanelTest : public ScreenFixture {
protected:
    /// Opens the ready screen and returns its start panel.
    CStartBottomNode* openReadyScreen()
    {
        EXPECT_TRUE(openScene(SCENE_GAME_SHOP));
        auto* shop = mainLayerAs<CGameShopLayer>();
        EXPECT_NE(shop, nullptr);
        // The failed EXPECT does not leave the function, so the null check is still needed here,
        // and callers assert on the result.
        return shop ? shop->getStartNode() : nullptr;
    }
    /// Opens a plain screen under `tag` with a start panel on it (the way the hub hosts it).
    CStartBottomNode* openPanelOn(SceneTag tag)
    {
        // The factory must be replaced before the scene opens. The plain screen brings no content
        // of its own, so what the start button does can depend on the scene's tag but not on the
        // rest of the real screen.
        CSceneManager::sharedManager()->setFactory(tag, &plainScreen);
        EXPECT_TRUE(openScene(tag));
        CBaseLayer* host = mainLayerAs<CBaseLayer>();
        CStartBottomNode* panel = CStartBottomNode::create();
        EXPECT_NE(panel, nullptr);
        if (!host || !panel)
            return nullptr;
        host->addChild(panel, 5);
        // One frame runs with the panel in the scene before a test touches it.
        step();
        return panel;
    }
    static void pressBack() { zen::Director::getInstance()->getKeypadDispatcher()->keyBackClicked(); }
};

struct SpendCase {
    const char* name;
    int power;         // the stock before the start
    int after;         // the stock after it
    bool stamped;      // the power time stamp becomes the moment of spending
    const char* timer; // the countdown right after the start
    bool fullMark;     // the full mark right after the start
};

// Lets GoogleTest name the case in failure messages instead of dumping the struct's bytes.
void PrintTo(const SpendCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartSpends : public StartPanelTest, public ::testing::WithParamInterface<SpendCase> {};

// Checks one spent point in three places: the archive in memory, the panel's figures and the file
// on disk.
TEST_P(StartSpends, OnePointIsTakenSavedAndTheCountdownFollows)
{
    const SpendCase& c = GetParam();
    setPower(c.power);
    // A stamp 100 seconds old differs from the current time, so the test can tell a renewed stamp
    // from one left alone.
    const long long oldStamp = kScreenTestNow - 100;
    archive()->setLastUpdatePowerTime(oldStamp);
    CStartBottomNode* panel = openReadyScreen();
    ASSERT_NE(panel, nullptr);
    // The mark belongs to a stock of 6 or more, including points bought above the full stock.
    EXPECT_EQ(panel->getFullMark()->isVisible(), c.power > 5);

    tapNode(panel->getStartButton());

    // No frame runs between the tap and these checks. The point is taken, the labels are updated
    // and the archive is saved inside the tap, so quitting during the animation cannot give the
    // point back.
    EXPECT_EQ(archive()->getPower(), c.after);
    EXPECT_EQ(archive()->getLastUpdatePowerTime(), c.stamped ? kScreenTestNow : oldStamp);
    EXPECT_EQ(panel->getPowerLabel()->getString(), std::to_string(c.after) + "/6");
    EXPECT_EQ(panel->getTimerLabel()->getString(), c.timer);
    EXPECT_EQ(panel->getFullMark()->isVisible(), c.fullMark);
    EXPECT_EQ(effects("sound/touch.ogg"), 1u);

    const zen::Json disk = readArchiveOnDisk();
    ASSERT_TRUE(disk.is_object());
    EXPECT_EQ(disk["data"]["power"], c.after);
    EXPECT_EQ(disk["data"]["game_time"], 1);
    EXPECT_EQ(disk["data"]["last_play_time"], kScreenTestNow);
    // The stamp on disk has to follow the one in memory, or the countdown would jump after a
    // restart.
    EXPECT_EQ(disk["data"]["last_update_power_time"], c.stamped ? kScreenTestNow : oldStamp);
}

// A point takes 480 seconds. Going from 6 to 5 starts a new wait, so the stamp is renewed and the
// timer reads 8:00. Going from 1 to 0 keeps the running wait: 480 - 100 = 380 seconds, or 6:20.
// Going from 8 to 7 is still above the full stock, so the timer is blank and the mark stays.
INSTANTIATE_TEST_SUITE_P(Stocks, StartSpends,
                         ::testing::Values(SpendCase{"FullStockStartsTheClock", 6, 5, true, "8:00", false},
                                           SpendCase{"LastPoint", 1, 0, false, "6:20", false},
                                           SpendCase{"BoughtAboveTheFullStock", 8, 7, false, " ", true}),
                         [](const ::testing::TestParamInfo<SpendCase>& info) { return std::string(info.param.name); });

TEST_F(StartPanelTest, TheMinusOneAnimationBlocksTouchesThenTheRunStartsWithTheMainHero)
{
    archive()->setActorLocked(ACTOR_WOMAN, false);
    archive()->setFirstActor(ACTOR_WOMAN);
    // This differs from the main hero on purpose: the start must overwrite it, otherwise the run
    // would be flown by whoever was left from before.
    archive()->setSelectActor(ACTOR_MAN); // the relay hero of an earlier run
    CStartBottomNode* panel = openReadyScreen();
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getStartButton());
    ASSERT_NE(panel->getSpendLabel(), nullptr);
    EXPECT_EQ(panel->getSpendLabel()->getString(), "-1");
    EXPECT_TRUE(panel->isStartAnimating());

    step();
    EXPECT_TRUE(panel->getSpendLabel()->isVisible());
    // A second tap lands on the blocking layer: nothing more is spent.
    tapNode(panel->getStartButton());
    EXPECT_EQ(archive()->getPower(), 5);

    // The scene changes some time after 0.8 seconds of animation, and the check before the second
    // wait makes sure that it is not cut short.
    stepFor(0.8f);
    EXPECT_EQ(runningTag(), SCENE_GAME_SHOP);
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_GAME);
    EXPECT_EQ(archive()->getSelectActor(), ACTOR_WOMAN);
    EXPECT_EQ(archive()->getPower(), 5);
}

TEST_F(StartPanelTest, TheBackKeyIsIgnoredWhileTheStartAnimationRuns)
{
    CStartBottomNode* panel = openReadyScreen();
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getStartButton());
    // Both presses, after about 0.3 and 0.6 seconds, fall inside the animation. If one were
    // obeyed, the player would leave the ready screen with the point already spent and no run for
    // it.
    stepFor(0.3f);
    pressBack();
    stepFor(0.3f);
    pressBack();
    stepFor(1.5f);
    EXPECT_EQ(runningTag(), SCENE_GAME);
    EXPECT_EQ(readArchiveOnDisk()["data"]["power"], 5);
}

TEST_F(StartPanelTest, WithoutPowerTheBoxAsksAndItsOkOpensThePowerPurchase)
{
    setPower(0);
    CStartBottomNode* panel = openReadyScreen();
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getStartButton());
    EXPECT_EQ(boxText(), local("gear_err"));
    ASSERT_NE(shownBox(), nullptr);
    EXPECT_EQ(shownBox()->getLeftType(), MSG_BTN_CANCEL);
    EXPECT_EQ(shownBox()->getRightType(), MSG_BTN_OK);
    // With an empty stock the tap ends at the box: no animation begins, no run is counted and the
    // power does not drop below zero.
    EXPECT_FALSE(panel->isStartAnimating());
    EXPECT_EQ(archive()->getPower(), 0);
    EXPECT_EQ(archive()->getGameTime(), 0);

    tapNode(shownBox()->getRightButton());
    step();
    std::vector<CPurchaseLayer*> screens = layersOf<CPurchaseLayer>();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]->getSaleType(), SALE_POWER);
    // Gives a start that was wrongly set going behind the purchase screen time to show itself.
    stepFor(1.5f);
    EXPECT_EQ(runningTag(), SCENE_GAME_SHOP);
}

TEST_F(StartPanelTest, CancellingTheBoxLeavesEverythingAsItWas)
{
    setPower(0);
    CStartBottomNode* panel = openReadyScreen();
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getStartButton());
    ASSERT_NE(shownBox(), nullptr);
    // The left button is the cancel one. It must close the box without opening the purchase and
    // without causing a save.
    tapNode(shownBox()->getLeftButton());
    step();
    EXPECT_EQ(shownBox(), nullptr);
    EXPECT_TRUE(layersOf<CPurchaseLayer>().empty());
    EXPECT_TRUE(readArchiveOnDisk().is_null());
}

TEST_F(StartPanelTest, TheBuyPowerButtonOpensThePowerPurchaseWithoutAsking)
{
    CStartBottomNode* panel = openReadyScreen();
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getBuyPowerButton());
    step();
    // The player asked for the purchase directly, so the "gear_err" question is skipped. It
    // appears when a start fails for lack of power.
    EXPECT_EQ(shownBox(), nullptr);
    std::vector<CPurchaseLayer*> screens = layersOf<CPurchaseLayer>();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]->getSaleType(), SALE_POWER);
}

// The hub's start button is a step towards a run and not the run itself, so the stock stays at 6,
// no run is counted and nothing is saved. The hub is recorded as the screen to return to.
TEST_F(StartPanelTest, OnTheHubTheStartButtonSpendsNothingAndOpensTheReadyScreen)
{
    CStartBottomNode* panel = openPanelOn(SCENE_RANK_LIST);
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getStartButton());
    EXPECT_FALSE(panel->isStartAnimating());
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_GAME_SHOP);
    EXPECT_EQ(archive()->getPower(), 6);
    EXPECT_EQ(archive()->getGameTime(), 0);
    EXPECT_TRUE(readArchiveOnDisk().is_null());
    ASSERT_FALSE(CSceneManager::sharedManager()->getSceneRecord().empty());
    EXPECT_EQ(CSceneManager::sharedManager()->getSceneRecord().back(), SCENE_RANK_LIST);
}

// Uses the same plain screen as the hub test, so the tag alone makes the difference. The wait of
// one second is the one that let the hub's button change the scene.
TEST_F(StartPanelTest, OnAnyOtherScreenTheStartButtonDoesNothing)
{
    CStartBottomNode* panel = openPanelOn(SCENE_PERSON_INFO);
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getStartButton());
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_PERSON_INFO);
    EXPECT_EQ(archive()->getPower(), 6);
}

TEST_F(StartPanelTest, TheHeroButtonOpensTheActorSelectionAndRecordsTheHost)
{
    // A plain screen stands in for the selection, which keeps this test to the button, the scene
    // change and the record.
    CSceneManager::sharedManager()->setFactory(SCENE_SELECT_ACTOR, &plainScreen);
    CStartBottomNode* panel = openReadyScreen();
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getActorButton());
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_SELECT_ACTOR);
    ASSERT_FALSE(CSceneManager::sharedManager()->getSceneRecord().empty());
    EXPECT_EQ(CSceneManager::sharedManager()->getSceneRecord().back(), SCENE_GAME_SHOP);
}

TEST_F(StartPanelTest, TheHeroButtonShowsTheMainHeroAndAStrayStoredNumberShowsHeroOne)
{
    const struct {
        int stored;
        const char* frame;
    } cases[] = {{0, "btn_seleActor_01.png"}, {1, "btn_seleActor_02.png"},  {2, "btn_seleActor_03.png"},
                 {3, "btn_seleActor_01.png"}, {-1, "btn_seleActor_01.png"}, {77, "btn_seleActor_01.png"}};
    // A scene has to be running, but the panels are inspected as created and are not added to it.
    // A new panel is made for each case because the hero is set before it is built.
    runScreen();
    for (const auto& c : cases) {
        archive()->setFirstActor(static_cast<ActorType>(c.stored));
        CStartBottomNode* panel = CStartBottomNode::create();
        ASSERT_NE(panel, nullptr) << c.stored;
        auto* button = dynamic_cast<CMenuItemSimple*>(panel->getActorButton());
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(
            button->getNormalImage()->isFrameDisplayed(zen::SpriteFrameCache::instance().getSpriteFrame(c.frame)))
            << "stored hero " << c.stored;
        // Frame names count from one, so stored hero 1 shows "_02". Numbers outside 0 to 2 fall
        // back to hero 0, and mainActor() must agree with the picture, or the button would show
        // one hero while another flies.
        EXPECT_EQ(CStartBottomNode::mainActor(), c.stored >= 0 && c.stored <= 2 ? c.stored : 0);
    }
}

TEST_F(StartPanelTest, TheStartButtonCarriesTheBlessingHeldAndNothingWithout)
{
    runScreen();
    // The values include both ends of the valid range, 0 and 6, and their neighbours -1 and 7,
    // where an off-by-one in the range check would show.
    for (int stored : {-1, 0, 3, 6, 7, 12}) {
        archive()->setBlessProp(static_cast<BlessType>(stored));
        CStartBottomNode* panel = CStartBottomNode::create();
        ASSERT_NE(panel, nullptr);
        const bool held = stored >= 0 && stored <= 6;
        EXPECT_EQ(panel->getBlessLabel()->getString(), held ? shippedBlessText(stored) : "") << "blessing " << stored;
        // Without a blessing the label is both empty and fully transparent.
        EXPECT_EQ(panel->getBlessLabel()->getOpacity(), held ? 255 : 0) << "blessing " << stored;
    }
}

TEST_F(StartPanelTest, EveryBlessingHasADescriptionOfItsOwn)
{
    runScreen();
    CStartBottomNode* panel = CStartBottomNode::create();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> seen;
    for (int bless = 0; bless <= 6; ++bless) {
        const std::string text = panel->blessText(static_cast<BlessType>(bless));
        EXPECT_FALSE(text.empty()) << bless;
        // Each text is counted among the earlier ones before it is added, so a description shared
        // by two blessings fails at the second of them.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << bless;
        seen.push_back(text);
    }
    EXPECT_EQ(panel->blessText(BLESS_NONE), "");
}

TEST_F(StartPanelTest, TheCountdownTicksEverySecondAndTheMarkComesBackWithTheGrantedPoint)
{
    setPower(5);
    // Of the 480 seconds for a point 478 have passed, so the sixth is due in about 2 seconds, well
    // within the 4.5 seconds run below.
    archive()->setLastUpdatePowerTime(kScreenTestNow - 478);
    // The schedule is what grants the point. The panel has to pick up the change by itself, since
    // the test does not reopen or refresh it.
    CPowerSchedule::sharedSchedule()->start();
    CStartBottomNode* panel = openReadyScreen();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->getFullMark()->isVisible());
    // A single space is the text of an idle countdown, so any other text means that it is running.
    EXPECT_NE(panel->getTimerLabel()->getString(), " ");
    stepFor(4.5f);
    EXPECT_EQ(archive()->getPower(), 6);
    EXPECT_EQ(panel->getPowerLabel()->getString(), "6/6");
    EXPECT_TRUE(panel->getFullMark()->isVisible());
    EXPECT_EQ(panel->getTimerLabel()->getString(), " ");
}

TEST_F(StartPanelTest, APanelThatIsGoneNoLongerObservesThePower)
{
    runScreen();
    zen::NotificationCenter* center = zen::NotificationCenter::getInstance();
    // Other objects may observe the same notification, so the count is compared with this starting
    // value and not with zero.
    const std::size_t before = center->observerCount("power_change");
    CStartBottomNode* panel = CStartBottomNode::create();
    ASSERT_NE(panel, nullptr);
    runningScene()->addChild(panel);
    step();
    EXPECT_EQ(center->observerCount("power_change"), before + 1);
    panel->removeFromParent();
    step(); // the pool lets the panel go
    EXPECT_EQ(center->observerCount("power_change"), before);
    // Posting once more after the panel is gone would reach a destroyed object if its registration
    // had been left behind. There is no value to check: the test passes by getting through the
    // call.
    center->postNotification("power_change");
}

} // namespace
