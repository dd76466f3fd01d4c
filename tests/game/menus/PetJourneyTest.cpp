// A player's way through the pet screens, headless and by taps, from a fresh folder: money from
// the simulated charge, a gold egg, the left slot, the right slot's unlock, a diamond egg, the
// right slot, then a run with both pets and the closing screen's experience for them. The
// decrypted archive on disk is checked after every step.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/app/CGameApp.h"
#include "game/menus/CGameShopLayer.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CRankListLayer.h"
#include "game/menus/CStartBottomNode.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPet.h"
#include "game/run/CPlayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CReviveLayer.h"
#include "game/ui/CMenuItemSimple.h"
#include "tests/support/PetScreenFixture.h"

using namespace zrtest;

namespace {

class PetJourneyTest : public ScreenTestBase {
protected:
    void TearDown() override
    {
        zen::Director::getInstance()->reset();
        zen::AutoreleasePool::instance().drain();
        if (CObjectManager::hasSharedManager())
            CObjectManager::purgeObjectManager();
        app.reset();
        ScreenTestBase::TearDown();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advanceSeconds(1.0 / 60.0);
            zen::Director::getInstance()->stepFrame(1.f / 60.f);
        }
    }
    void runFor(float seconds) { frames(static_cast<int>(seconds * 60.f + 0.5f)); }
    void tapNode(const zen::Node* node)
    {
        ASSERT_NE(node, nullptr);
        const zen::Vec2 p = centreOf(node);
        zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(++finger, p);
        touches->touchEnded(finger, p);
        frames(1);
    }
    void tapBoxButton(bool right)
    {
        CMsgBox* box = shownBox();
        ASSERT_NE(box, nullptr);
        tapNode(right ? box->getRightButton() : box->getLeftButton());
    }
    /// Runs until the screen of `tag` runs (at most three seconds).
    bool reach(SceneTag tag)
    {
        for (int i = 0; i < 180; ++i) {
            zen::Director* director = zen::Director::getInstance();
            if (CSceneManager::sharedManager()->getCurrentSceneTag() == tag && mainLayer() &&
                !director->getNextScene() && director->getTouchDispatcher()->isDispatchEvents())
                return true;
            frames(1);
        }
        return false;
    }
    static CBaseLayer* mainLayer() { return CSceneManager::sharedManager()->getMainLayer(); }
    static CPurchaseLayer* shownPurchase()
    {
        for (zen::Node* child : runningScene()->getChildren())
            if (auto* layer = dynamic_cast<CPurchaseLayer*>(child))
                return layer;
        return nullptr;
    }
    /// The archive saved on disk, its "data" object.
    zen::Json disk() const { return savedArchiveData(); }
    static const zen::Json* diskPet(const zen::Json& data, int id)
    {
        if (!data.contains("pet"))
            return nullptr;
        for (const zen::Json& pet : data["pet"])
            if (pet["id"] == id)
                return &pet;
        return nullptr;
    }
    /// Buys diamond pack `item` through the charge dialogue and the host's answer.
    void chargeDiamonds(int item)
    {
        CPurchaseLayer::show(SALE_DIAMOND, false);
        CPurchaseLayer* shop = shownPurchase();
        ASSERT_NE(shop, nullptr);
        tapNode(shop->getItemButton(item));
        tapBoxButton(true);
        tapBoxButton(true);
        ASSERT_NE(host.lastCall("purchase"), nullptr);
        EXPECT_EQ(host.lastCall("purchase")->number, item);
        CPlatformUtil::sharedInstance()->purchaseFinished(item, true);
        if (shownBox())
            tapBoxButton(false);
        tapNode(shop->getCloseButton());
    }
    /// The pet screen's egg shop (opened by its button).
    CPetEggPurchase* openEggShop(CPetLayer* pets)
    {
        tapNode(pets->getFarGateButton());
        for (zen::Node* child : pets->getChildren())
            if (auto* shop = dynamic_cast<CPetEggPurchase*>(child))
                return shop;
        return nullptr;
    }
    /// Buys egg `tag` and waits for the reveal to end; the new pet's id (0 when none).
    int buyEgg(CPetLayer* pets, int tag)
    {
        CPetEggPurchase* shop = openEggShop(pets);
        EXPECT_NE(shop, nullptr);
        if (!shop)
            return 0;
        zen::RefPtr<CPetEggPurchase> keep(shop);
        tapNode(shop->getEggButton(tag));
        EXPECT_NE(shop->getRevealLayer(), nullptr);
        for (int i = 0; i < 600 && shop->getRevealLayer(); ++i)
            frames(1);
        EXPECT_EQ(shop->getRevealLayer(), nullptr) << "the reveal ended";
        const int id = shop->getRevealedPetId();
        tapNode(shop->getCloseButton());
        EXPECT_EQ(shop->getParent(), nullptr) << "the shop closed";
        return id;
    }
    /// From the pet screen: the pet in list slot `slot`, its property screen, then `button`.
    void setFromProperty(CPetLayer* pets, int slot, zen::MenuItem* (CPetProperty::*button)() const)
    {
        tapNode(pets->slotButton(slot));
        ASSERT_TRUE(reach(SCENE_PET_PROPERTY));
        auto* property = dynamic_cast<CPetProperty*>(mainLayer());
        ASSERT_NE(property, nullptr);
        tapNode((property->*button)());
        ASSERT_TRUE(reach(SCENE_PET));
    }

    std::unique_ptr<CGameApp> app;
    int finger = 100;
};

TEST_F(PetJourneyTest, FromTheHubToARunWithBothPetsAndTheirExperience)
{
    app = std::make_unique<CGameApp>();
    app->setFirstScene(SCENE_RANK_LIST);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    ASSERT_TRUE(reach(SCENE_RANK_LIST));

    // Money: two charges of 110 diamonds, then 100 of them for 25200 gold.
    chargeDiamonds(5);
    chargeDiamonds(5);
    EXPECT_EQ(disk()["diamond"], 220);
    CPurchaseLayer::show(SALE_GOLD, false);
    ASSERT_NE(shownPurchase(), nullptr);
    tapNode(shownPurchase()->getItemButton(5));
    tapBoxButton(true);
    if (shownBox())
        tapBoxButton(false);
    tapNode(shownPurchase()->getCloseButton());
    EXPECT_EQ(disk()["gold"], 2000 + 25200);
    EXPECT_EQ(disk()["diamond"], 120);

    // Hub → pets.
    auto* hub = dynamic_cast<CRankListLayer*>(mainLayer());
    ASSERT_NE(hub, nullptr);
    tapNode(hub->getShortcut(1));
    ASSERT_TRUE(reach(SCENE_PET));
    auto* pets = dynamic_cast<CPetLayer*>(mainLayer());
    ASSERT_NE(pets, nullptr);
    EXPECT_EQ(pets->slotButton(0)->getTag(), 0);

    // A gold egg: the reveal ends and the new pet heads the list.
    const int first = buyEgg(pets, 0);
    ASSERT_GT(first, 0);
    zen::Json data = disk();
    EXPECT_EQ(data["gold"], 27200 - 5000);
    ASSERT_NE(diskPet(data, first), nullptr);
    EXPECT_EQ((*diskPet(data, first))["level"], 0);
    EXPECT_EQ(pets->slotButton(0)->getTag(), first);

    // Property → set left → back on the pet screen, which is rebuilt with the pet on the left.
    setFromProperty(pets, 0, &CPetProperty::getLeftButton);
    EXPECT_EQ(disk()["left_pet"], first);
    pets = dynamic_cast<CPetLayer*>(mainLayer());
    ASSERT_NE(pets, nullptr);
    EXPECT_NE(pets->getFollowAnimation(PET_FOLLOW_LEFT), nullptr);

    // Unlock the right slot.
    tapNode(pets->getFollowButton(PET_FOLLOW_RIGHT));
    EXPECT_EQ(boxText(), local("unlock_slot"));
    tapBoxButton(true);
    data = disk();
    EXPECT_EQ(data["right_pet"], 0);
    EXPECT_EQ(data["gold"], 22200 - 20000);

    // A diamond egg, set right.
    const int second = buyEgg(pets, 1);
    ASSERT_GT(second, first);
    data = disk();
    EXPECT_EQ(data["diamond"], 120 - 25);
    ASSERT_NE(diskPet(data, second), nullptr);
    EXPECT_EQ((*diskPet(data, second))["level"], 9);
    EXPECT_EQ((*diskPet(data, second))["exp"], 0);
    setFromProperty(pets, 1, &CPetProperty::getRightButton);
    data = disk();
    EXPECT_EQ(data["left_pet"], first);
    EXPECT_EQ(data["right_pet"], second);

    // Back to the hub, the ready screen, start.
    pets = dynamic_cast<CPetLayer*>(mainLayer());
    ASSERT_NE(pets, nullptr);
    tapNode(pets->getBackButton());
    ASSERT_TRUE(reach(SCENE_RANK_LIST));
    hub = dynamic_cast<CRankListLayer*>(mainLayer());
    ASSERT_NE(hub, nullptr);
    tapNode(hub->getStartPanel()->getStartButton());
    ASSERT_TRUE(reach(SCENE_GAME_SHOP));
    auto* ready = dynamic_cast<CGameShopLayer*>(mainLayer());
    ASSERT_NE(ready, nullptr);
    tapNode(ready->getStartNode()->getStartButton());
    ASSERT_TRUE(reach(SCENE_GAME));
    EXPECT_EQ(disk()["power"], 5);

    // The run flies with both pets.
    ASSERT_TRUE(CObjectManager::hasSharedManager());
    CPlayer* hero = CObjectManager::sharedManager()->getPlayer();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->getLeftPet(), nullptr);
    ASSERT_NE(hero->getRightPet(), nullptr);
    EXPECT_EQ(hero->getLeftPet()->getPetId(), first);
    EXPECT_EQ(hero->getRightPet()->getPetId(), second);

    // Fly unharmed for a while so that the bullets earn experience, then fall and decline.
    CArchiveUtil::GlobalConfig.invincible = true;
    runFor(40.f);
    CArchiveUtil::GlobalConfig.invincible = false;
    hero = CObjectManager::sharedManager()->getPlayer();
    hero->setExtraLife(0);
    for (int i = 0; i < 200 && hero->getReviveTime() > -0.5f; ++i)
        frames(1);
    hero->hit();
    CGameLayer* game = CObjectManager::sharedManager()->getGameLayer();
    for (int i = 0; i < 600 && !(game->getReviveLayer() && game->getReviveLayer()->isBoardShown()); ++i)
        frames(1);
    ASSERT_TRUE(game->getReviveLayer() && game->getReviveLayer()->isBoardShown());
    tapNode(game->getReviveLayer()->getCancelButton());
    ASSERT_TRUE(reach(SCENE_CLOSING));
    runFor(1.f);

    // The closing screen gave both pets the run's experience and saved it.
    data = disk();
    EXPECT_GT(data["high_score"].get<int>(), 0);
    const zen::Json* left = diskPet(data, first);
    const zen::Json* right = diskPet(data, second);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE((*left)["exp"].get<int>() > 0 || (*left)["level"].get<int>() > 0) << *left;
    // The advanced egg's pet starts at level 10, the first fusion gate: the experience it got
    // stops it there, marked -1, until a fusion takes it on.
    EXPECT_EQ((*right)["level"], 9);
    EXPECT_EQ((*right)["exp"], -1);
}

} // namespace
