// A player's way through the hero screens, headless and with taps only, from a fresh folder:
// hub -> ready screen -> actor selection -> buy hero 1 with diamonds charged through the host ->
// choose it -> ready screen -> an ability upgraded with gold -> the attribute changed -> start ->
// the run flies hero 1 with both changes -> closing. The archive on disk is read after each step.

#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CAttribute.h"
#include "game/menus/CGameShopLayer.h"
#include "game/menus/CIntensify.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CRankListLayer.h"
#include "game/menus/CSelectActor.h"
#include "game/menus/CStartBottomNode.h"
#include "game/menus/IntensifyMsgBox.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/RunScreenFixture.h"

namespace {

class HeroJourneyTest : public zrtest::RunTest {
protected:
    HeroJourneyTest() { tables = Tables::All; }

    /// Taps `node`, then runs until the screen of `tag` runs (at most three seconds).
    bool tapTo(const zen::Node* node, SceneTag tag)
    {
        tap(node);
        for (int i = 0; i < 180; ++i) {
            frames(1);
            if (runningTag() == tag && CSceneManager::sharedManager()->getMainLayer())
                return true;
        }
        return false;
    }
    /// Presses the right button of the box on screen; false without one.
    bool okBox()
    {
        CMsgBox* box = shownBox();
        if (!box || !box->getRightButton())
            return false;
        tap(box->getRightButton());
        frames(1);
        return true;
    }
    /// Answers every box left on screen with its only or right button; false when one has none.
    bool answerBoxes()
    {
        for (int i = 0; i < 5 && shownBox(); ++i) {
            CMsgBox* box = shownBox();
            zen::MenuItem* button = box->getRightButton() ? box->getRightButton() : box->getLeftButton();
            if (!button)
                return false;
            tap(button);
            frames(1);
        }
        return shownBox() == nullptr;
    }
    zen::Json disk() const
    {
        zen::Json data;
        return savedArchive(data) ? data : zen::Json();
    }
};

TEST_F(HeroJourneyTest, BuyChooseUpgradeAndChangeAHeroThenFlyIt)
{
    // Hub.
    ASSERT_TRUE(openScene(SCENE_RANK_LIST));
    auto* hub = mainLayerAs<CRankListLayer>();
    ASSERT_NE(hub, nullptr);
    const int goldAtStart = archive()->getGold();

    // Ready screen, then the actor selection from its start panel.
    ASSERT_TRUE(tapTo(hub->getStartPanel()->getStartButton(), SCENE_GAME_SHOP));
    auto* ready = mainLayerAs<CGameShopLayer>();
    ASSERT_NE(ready, nullptr);
    ASSERT_TRUE(tapTo(ready->getStartNode()->getActorButton(), SCENE_SELECT_ACTOR));
    auto* select = mainLayerAs<CSelectActor>();
    ASSERT_NE(select, nullptr);
    frames(30);
    tap(select->getRightArrow());
    frames(50);
    ASSERT_EQ(select->getViewedIndex(), 1);

    // No diamonds: the warning, the diamond screen, a pack charged by the host.
    tap(select->getBuyButton());
    frames(1);
    ASSERT_TRUE(okBox());
    EXPECT_EQ(boxText(), local("diamond_err"));
    ASSERT_TRUE(okBox());
    CPurchaseLayer* shop = topmost<CPurchaseLayer>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->getSaleType(), SALE_DIAMOND);
    const int pack = 5;
    const int packDiamonds = CPurchaseLayer::itemAmount(SALE_DIAMOND, pack);
    ASSERT_GE(packDiamonds, CSelectActor::kHeroPrice);
    tap(shop->getItemButton(pack));
    frames(1);
    ASSERT_TRUE(okBox());
    ASSERT_TRUE(okBox());
    CPlatformUtil::sharedInstance()->purchaseFinished(pack, true);
    frames(1);
    EXPECT_EQ(archive()->getDiamond(), packDiamonds);
    EXPECT_EQ(disk()["diamond"], packDiamonds);
    EXPECT_TRUE(disk()["actor_1"].is_null());
    ASSERT_TRUE(answerBoxes());
    tap(shop->getCloseButton());
    frames(1);
    ASSERT_EQ(topmost<CPurchaseLayer>(), nullptr);

    // Now the hero can be bought.
    tap(select->getBuyButton());
    frames(1);
    EXPECT_EQ(boxText(), local("purchase_hero"));
    ASSERT_TRUE(okBox());
    const int diamondsLeft = packDiamonds - CSelectActor::kHeroPrice;
    EXPECT_EQ(disk()["diamond"], diamondsLeft);
    ASSERT_TRUE(disk()["actor_1"].is_object());
    EXPECT_EQ(disk()["first_actor"], 0);

    // Chosen as the main hero: back on the ready screen.
    ASSERT_TRUE(tapTo(select->getSelectButton(), SCENE_GAME_SHOP));
    EXPECT_EQ(disk()["first_actor"], 1);
    EXPECT_EQ(disk()["spare_actor"], -1);
    ready = mainLayerAs<CGameShopLayer>();
    ASSERT_NE(ready, nullptr);

    // The upgrade cell: the first ability of hero 1 raised with gold.
    tap(ready->getCellButton(CGameShopLayer::kCellIntensify));
    frames(1);
    CIntensify* panel = topmost<CIntensify>();
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->getSlotUsed(), 1);
    // In the shipped tables hero 1's first upgradable ability is the skill beam.
    const AdvanceType ability = panel->getSlotData(0).type;
    ASSERT_EQ(ability, ADVANCE_LIGHT);
    const AdvanceData* row = archive()->findAdvanceData(ACTOR_WOMAN, ability);
    ASSERT_NE(row, nullptr);
    tap(panel->getSlotItem(0));
    frames(1);
    ASSERT_NE(panel->getMsgBox(), nullptr);
    tap(panel->getMsgBox()->getYesButton());
    frames(1);
    const int goldLeft = goldAtStart - row->initConsume;
    EXPECT_EQ(archive()->getGold(), goldLeft);
    const std::string levelKey = std::string("level_") + kAdvanceTypeKeys[ability];
    EXPECT_EQ(disk()["gold"], goldLeft);
    EXPECT_EQ(disk()["actor_1"][levelKey], 1);
    EXPECT_EQ(disk()["actor_0"][levelKey], 0);
    tap(panel->getMsgBox()->getNoButton());
    frames(1);

    // The attribute item: fire for 25 diamonds.
    tap(panel->getSlotItem(CIntensify::kAttributeSlot));
    frames(1);
    CAttribute* attribute = topmost<CAttribute>();
    ASSERT_NE(attribute, nullptr);
    tap(attribute->getChoiceButton(0));
    frames(1);
    ASSERT_TRUE(okBox());
    EXPECT_EQ(disk()["diamond"], diamondsLeft - CAttribute::kChangePrice);
    EXPECT_EQ(disk()["actor_1"]["bullet_attribute"], static_cast<int>(BULLET_ATTR_FIRE));
    EXPECT_EQ(disk()["actor_0"]["bullet_attribute"], static_cast<int>(BULLET_ATTR_NONE));
    tap(attribute->getCloseButton());
    frames(1);
    tap(panel->getCloseButton());
    frames(1);
    ASSERT_EQ(topmost<CIntensify>(), nullptr);

    // Start: a power point is spent, then the run flies hero 1 with both changes.
    tap(ready->getStartNode()->getStartButton());
    frames(1);
    EXPECT_EQ(disk()["power"], 5);
    EXPECT_EQ(disk()["game_time"], 1);
    CGameLayer* game = nullptr;
    for (int i = 0; i < 300 && !(game && !game->getPauseAll()); ++i) {
        frames(1);
        game = gameLayer();
    }
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(runningTag(), SCENE_GAME);
    CPlayer* hero = player();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getActorType(), ACTOR_WOMAN);
    EXPECT_EQ(hero->getBulletAttr(), BULLET_ATTR_FIRE);
    // The beam lasts one level's step longer than at level 0.
    EXPECT_FLOAT_EQ(hero->getSkillDuration(), row->base2 + row->advance2);

    // The end of the run: the last hit, the revive declined, the closing screen.
    lastHit();
    ASSERT_TRUE(runUntilReviveOffer());
    ASSERT_TRUE(tapTo(game->getReviveLayer()->getCancelButton(), SCENE_CLOSING));
    frames(30);
    const zen::Json end = disk();
    EXPECT_EQ(end["first_actor"], 1);
    EXPECT_EQ(end["actor_1"][levelKey], 1);
    EXPECT_EQ(end["actor_1"]["bullet_attribute"], static_cast<int>(BULLET_ATTR_FIRE));
    EXPECT_EQ(end["diamond"], diamondsLeft - CAttribute::kChangePrice);
}

} // namespace
