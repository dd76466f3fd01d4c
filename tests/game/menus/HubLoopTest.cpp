// The loop between runs as a player meets it, headless, from a fresh writable folder: the real
// start-up, taps at the real buttons, and the decrypted archive on disk after every purchase and
// after the run.
//
// entrance -> hub -> settings open, music off, settings closed -> person info -> back -> start ->
// ready -> a prop -> a blessing -> start -> a run with the main hero -> the hero dies, the revive
// is declined -> closing -> ready.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/io/Json.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/MenuItem.h"
#include "game/app/CDisplay.h"
#include "game/app/CGameApp.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CGameShopLayer.h"
#include "game/menus/CPersonInfoLayer.h"
#include "game/menus/CRankListLayer.h"
#include "game/menus/CSetLayer.h"
#include "game/menus/CStartBottomNode.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CClosingLayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CReviveLayer.h"
#include "game/ui/CMenuItemSimple.h"
#include "tests/support/ScreenFixture.h"

namespace {

class HubLoopTest : public zrtest::ScreenFixture {
protected:
    HubLoopTest() { tables = Tables::None; } // the start-up loads the shipped tables itself

    void TearDown() override
    {
        app.reset();
        ScreenFixture::TearDown();
    }

    /// The button of shop cell `cell`: the menu item of that tag that is not the buy button (which
    /// carries the selected cell's tag too).
    static const zen::MenuItem* cellButton(const CGameShopLayer* shop, int cell)
    {
        const zen::MenuItem* found = nullptr;
        findItem(shop, cell, shop->getBuyButton(), found);
        return found;
    }
    static void findItem(const zen::Node* node, int tag, const zen::MenuItem* skip, const zen::MenuItem*& found)
    {
        for (const zen::Node* child : node->getChildren()) {
            if (found)
                return;
            auto* item = dynamic_cast<const zen::MenuItem*>(child);
            if (item && item != skip && item->getTag() == tag)
                found = item;
            else
                findItem(child, tag, skip, found);
        }
    }
    zen::Json savedData() const { return readArchiveOnDisk()["data"]; }
    zen::Json savedConfig() const
    {
        zen::Json root;
        return zen::parseJson(readWritable(CArchiveUtil::kUserConfigFileName), root) ? root : zen::Json();
    }

    std::unique_ptr<CGameApp> app;
};

TEST_F(HubLoopTest, FromTheEntranceThroughTheShopToARunAndBackToTheReadyScreen)
{
    CArchiveUtil* a = archive();
    app = std::make_unique<CGameApp>();
    app->setFirstScene(SCENE_ENTRANCE);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    ASSERT_NE(waitFor<CBaseLayer>(SCENE_ENTRANCE), nullptr);
    // A fresh folder: the configuration is written with everything on; no archive yet.
    EXPECT_EQ(savedConfig()["runFirstTime"], 1);
    EXPECT_TRUE(readWritable(CArchiveUtil::kArchiveFileName).empty());
    const int startGold = a->getGold();
    const int startPower = a->getPower();

    // ---- entrance -> hub ----
    tapAt(zen::Vec2{CDisplay::cx, CDisplay::cy});
    CRankListLayer* hub = waitFor<CRankListLayer>(SCENE_RANK_LIST);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(savedConfig()["runFirstTime"], 0);

    // ---- settings: open, music off, close ----
    press(hub->getShortcut(3));
    ASSERT_TRUE(hub->getSetLayer()->isVisible());
    press(hub->getSetLayer()->getMusicButton());
    EXPECT_EQ(savedConfig()["bgmOpen"], 0);
    EXPECT_EQ(savedConfig()["soundOpen"], 1);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    press(hub->getShortcut(3));
    EXPECT_FALSE(hub->getSetLayer()->isVisible());

    // ---- person info and back ----
    press(hub->getShortcut(0));
    CPersonInfoLayer* info = waitFor<CPersonInfoLayer>(SCENE_PERSON_INFO);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getGoldLabel()->getString(), std::to_string(startGold));
    EXPECT_EQ(info->getGameTimeLabel()->getString(), "0");
    press(info->getBackButton());
    hub = waitFor<CRankListLayer>(SCENE_RANK_LIST);
    ASSERT_NE(hub, nullptr);

    // ---- start on the hub: the ready screen, nothing spent ----
    press(hub->getStartPanel()->getStartButton());
    CGameShopLayer* shop = waitFor<CGameShopLayer>(SCENE_GAME_SHOP);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(a->getPower(), startPower);
    EXPECT_EQ(a->getGameTime(), 0);

    // ---- a prop ----
    const int lightCell = CGameShopLayer::kFirstPropCell + CONSUME_LIGHT;
    press(cellButton(shop, lightCell));
    const int lightPrice = shop->getPrice();
    ASSERT_GT(lightPrice, 0);
    press(shop->getBuyButton());
    zen::Json data = savedData();
    ASSERT_TRUE(data.is_object()) << "no archive on disk after the purchase";
    EXPECT_EQ(data["gold"], startGold - lightPrice);
    EXPECT_EQ(data["consume"]["light"], 1);

    // ---- a blessing ----
    press(cellButton(shop, CGameShopLayer::kCellBless));
    const int blessPrice = shop->getPrice();
    ASSERT_GT(blessPrice, 0);
    press(shop->getBuyButton());
    data = savedData();
    EXPECT_EQ(data["gold"], startGold - lightPrice - blessPrice);
    const int bless = data["consume"]["bless"].get<int>();
    EXPECT_GE(bless, 0);
    EXPECT_LT(bless, BLESS_NONE);
    CStartBottomNode* panel = shop->getStartNode();
    EXPECT_EQ(panel->getBlessLabel()->getString(), panel->blessText(static_cast<BlessType>(bless)));
    EXPECT_FALSE(panel->getBlessLabel()->getString().empty());
    EXPECT_EQ(effects("sound/get_bless.ogg"), 1u);

    // ---- start: one power point spent and saved, the main hero flies ----
    // A relay in an earlier run left another hero in play.
    a->setSelectActor(ACTOR_WOMAN);
    press(panel->getStartButton());
    data = savedData();
    EXPECT_EQ(data["power"], startPower - 1);
    EXPECT_EQ(data["game_time"], 1);
    CGameLayer* game = waitFor<CGameLayer>(SCENE_GAME, 4.f);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(a->getSelectActor(), a->getFirstActor());
    stepFor(3.f);
    ASSERT_FALSE(game->getPauseAll()) << "the run does not move";
    CPlayer* hero = CObjectManager::sharedManager()->getPlayer();
    ASSERT_NE(hero, nullptr);

    // ---- the hero is hit until it dies; the revive is declined ----
    CReviveLayer* revive = game->getReviveLayer();
    ASSERT_NE(revive, nullptr);
    for (int i = 0; i < 20 && !revive->isVisible(); ++i) {
        if (!game->getPauseAll())
            hero->hit();
        stepFor(2.f);
    }
    ASSERT_TRUE(revive->isVisible()) << "the hero never died";
    const int goldBeforeEnd = a->getGold();
    press(revive->getCancelButton());
    CClosingLayer* closing = waitFor<CClosingLayer>(SCENE_CLOSING);
    ASSERT_NE(closing, nullptr);
    data = savedData();
    EXPECT_EQ(data["gold"], goldBeforeEnd + a->getTempGold());
    EXPECT_EQ(data["consume"]["light"], 1);
    EXPECT_EQ(data["game_time"], 1);
    EXPECT_EQ(data["high_distance"], a->getHeightDistance());
    EXPECT_GT(a->getTempDistance(), 0);

    // ---- closing -> ready ----
    press(closing->getReadyButton());
    shop = waitFor<CGameShopLayer>(SCENE_GAME_SHOP);
    ASSERT_NE(shop, nullptr);
    // After a run the back stack starts afresh: back leads to the hub.
    EXPECT_TRUE(CSceneManager::sharedManager()->getSceneRecord().empty());
}

} // namespace
