// The ready screen's shop: the selected cell with its title, price, preview and next level, the
// bullet upgrade and the props bought with gold and kept on disk, the blessing on the start
// button, too little gold, an item without a price, the shortcuts, the gold label and the
// first-charge offer opened from the shop.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ScreenFixture.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/Json.h"
#include "engine/io/Plist.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/menus/CFirstChargLayer.h"
#include "game/menus/CGameShopLayer.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CStartBottomNode.h"
#include "game/ui/CMsgBox.h"

using namespace zrtest;

namespace {

/// True when `sprite` shows the whole picture `file`.
bool shows(const zen::Sprite* sprite, const std::string& file)
{
    // Pictures are compared by texture pointer: the cache returns the same texture for a file it
    // already holds. A null sprite counts as not showing the picture.
    return sprite && sprite->getTexture() == zen::TextureCache::instance().addImage(file);
}

// Most of what is checked follows one path: tap a cell to select it, tap the buy button, then
// compare the labels, the archive in memory and the archive file. Unless a test sets something
// else, the archive starts with 2000 gold, the first hero and a bullet level of 0.
class ShopTest : public ScreenFixture {
protected:
    CGameShopLayer* openShop()
    {
        EXPECT_TRUE(openScene(SCENE_GAME_SHOP));
        auto* shop = mainLayerAs<CGameShopLayer>();
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    void tapCell(CGameShopLayer* shop, int cell) { tapNode(shop->getCellButton(cell)); }
    void buy(CGameShopLayer* shop) { tapNode(shop->getBuyButton()); }
    // Takes the price from the loaded table so that the tests need not repeat it. The row is used
    // without a null check, so this is for cells that have one.
    static int shopPrice(int cell) { return archive()->getShopItemInfo(cell)->price; }
};

TEST_F(ShopTest, TheBulletUpgradeIsSelectedAtFirstWithItsPriceAndNextLevel)
{
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getSelectedCell(), 0);
    EXPECT_TRUE(shop->isCellSelected(0));
    EXPECT_EQ(shop->getBuyButton()->getTag(), 0);
    EXPECT_TRUE(shop->getBuyButton()->isEnabled());
    // The shipped bullet row: 500 gold for the first level, 500 more for each one after.
    EXPECT_EQ(shop->getPrice(), 500);
    EXPECT_EQ(shop->getPriceLabel()->getString(), "500");
    EXPECT_EQ(shop->getTitleLabel()->getString(), archive()->getShopItemInfo(0)->title);
    EXPECT_EQ(shop->getDescribeLabel()->getString(), archive()->getShopItemInfo(0)->describe);
    // The archive counts levels from 0 and the screen from 1, so stored level 0 reads Lv.1 and the
    // next one Lv.2.
    EXPECT_EQ(shop->getCountLabel(0)->getString(), "Lv.1");
    EXPECT_TRUE(shop->getNextLevelLabel()->isVisible());
    EXPECT_EQ(shop->getNextLevelLabel()->getString(), "Lv.2");
    EXPECT_TRUE(shop->getIntensifyWord()->isVisible());
    EXPECT_FALSE(shop->getPurchaseWord()->isVisible());
    // The preview shows the bullet the player would get, the cell the one he has. In the file
    // names the first number belongs to the hero and the second is the level as shown.
    EXPECT_TRUE(shows(shop->getPreview(), "game/bullet/bullet1_2.webp"));
    EXPECT_TRUE(shows(shop->getBulletPicture(0), "game/bullet/bullet1_1.webp"));
}

TEST_F(ShopTest, EachPropShowsItsRowAndPriceAndOnlyTheBlessingOffersItsInformation)
{
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Cell 0 is the upgrade tested above; the props and the blessing fill cells 2 to 7.
    for (int cell = 2; cell <= 7; ++cell) {
        tapCell(shop, cell);
        EXPECT_EQ(shop->getSelectedCell(), cell);
        EXPECT_TRUE(shop->isCellSelected(cell));
        EXPECT_FALSE(shop->isCellSelected(0));
        EXPECT_EQ(shop->getBuyButton()->getTag(), cell);
        EXPECT_EQ(shop->getPrice(), shopPrice(cell)) << "cell " << cell;
        EXPECT_EQ(shop->getPriceLabel()->getString(), std::to_string(shopPrice(cell))) << "cell " << cell;
        EXPECT_TRUE(shop->getPriceLabel()->isVisible());
        EXPECT_EQ(shop->getTitleLabel()->getString(), archive()->getShopItemInfo(cell)->title);
        // The picture files count from 1 and the cells from 0, so cell 2 shows icon_3.png.
        EXPECT_TRUE(shows(shop->getPreview(), "ui/gameShop/icon_" + std::to_string(cell + 1) + ".png"));
        EXPECT_TRUE(shop->getPurchaseWord()->isVisible());
        EXPECT_FALSE(shop->getIntensifyWord()->isVisible());
        EXPECT_FALSE(shop->getNextLevelLabel()->isVisible());
        EXPECT_EQ(shop->getBlessInfoButton()->isVisible(), cell == 4) << "cell " << cell;
    }
    // Six cells were tapped, 2 to 7, with one sound each; opening the shop and its first selection
    // make none.
    EXPECT_EQ(effects("sound/touch.ogg"), 6u);
}

TEST_F(ShopTest, BuyingAPropTakesItsPriceAddsOneAndKeepsBothOnDisk)
{
    // Each row ties a cell to its counter in memory and to its key in the file. Cell 4 is left out
    // because a blessing is replaced and not counted; it has tests of its own.
    struct Case {
        int cell;
        ConsumePropType prop;
        const char* key;
    } cases[] = {{2, CONSUME_LIGHT, "light"},
                 {3, CONSUME_DECELERATE, "decelerate"},
                 {5, CONSUME_SPRINT, "sprint"},
                 {6, CONSUME_DIE_SPRINT, "dieSprint"},
                 {7, CONSUME_RELAY, "relay"}};
    setGold(5000);
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    int gold = 5000;
    for (const Case& c : cases) {
        tapCell(shop, c.cell);
        buy(shop);
        // The expected gold is carried along from one purchase to the next, so a wrong price shows
        // at the prop that caused it.
        gold -= shopPrice(c.cell);
        EXPECT_EQ(archive()->getGold(), gold) << c.key;
        EXPECT_EQ(archive()->getConsumePropCount(c.prop), 1) << c.key;
        EXPECT_EQ(shop->getCountLabel(c.cell)->getString(), "1") << c.key;
        // After a purchase in the shop the gold label is right at once, without the delay that a
        // gold change from elsewhere has.
        EXPECT_EQ(shop->getGoldLabel()->getString(), std::to_string(gold)) << c.key;
        const zen::Json disk = readArchiveOnDisk();
        ASSERT_TRUE(disk.is_object());
        EXPECT_EQ(disk["data"]["gold"], gold) << c.key;
        EXPECT_EQ(disk["data"]["consume"][c.key], 1) << c.key;
    }
    EXPECT_EQ(shownBox(), nullptr);
}

TEST_F(ShopTest, TheBulletUpgradeRaisesTheLevelForItsPriceAndTheNextOneCostsMore)
{
    setGold(2000);
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    buy(shop);
    EXPECT_EQ(archive()->getAdvanceLevel(ACTOR_MAN, ADVANCE_BULLET), 1);
    EXPECT_EQ(archive()->getGold(), 1500);
    // Each level costs 500 more than the one before: the first took 500 of the 2000, leaving 1500,
    // and the second costs 1000.
    EXPECT_EQ(shop->getPrice(), 1000);
    EXPECT_EQ(shop->getPriceLabel()->getString(), "1000");
    EXPECT_EQ(shop->getCountLabel(0)->getString(), "Lv.2");
    EXPECT_EQ(shop->getNextLevelLabel()->getString(), "Lv.3");
    EXPECT_TRUE(shows(shop->getBulletPicture(0), "game/bullet/bullet1_2.webp"));
    EXPECT_TRUE(shows(shop->getBulletPicture(1), "game/bullet/bullet1_2.webp"));
    EXPECT_TRUE(shows(shop->getPreview(), "game/bullet/bullet1_3.webp"));
    const zen::Json disk = readArchiveOnDisk();
    // The file holds the level counted from 0, so 1 here is the Lv.2 on the label.
    EXPECT_EQ(disk["data"]["actor_0"]["level_bullet"], 1);
    EXPECT_EQ(disk["data"]["gold"], 1500);
}

TEST_F(ShopTest, TheUpgradeIsTheMainHerosEvenWhenTheStoredNumberIsNoHero)
{
    archive()->setActorLocked(ACTOR_WOMAN2, false);
    archive()->setFirstActor(ACTOR_WOMAN2);
    // Only this hero has level 2, so the shop must look up the main hero: shown level 3, price 3 *
    // 500 = 1500 and the third hero's bullet.
    archive()->setAdvanceLevel(ACTOR_WOMAN2, ADVANCE_BULLET, 2);
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCountLabel(0)->getString(), "Lv.3");
    EXPECT_TRUE(shows(shop->getBulletPicture(0), "game/bullet/bullet3_3.webp"));
    EXPECT_EQ(shop->getPrice(), 1500);

    // The stored number can be one that no hero has. The shop then falls back to the first hero,
    // whose level is still 0, instead of looking up a hero 9.
    archive()->setFirstActor(static_cast<ActorType>(9));
    // Created without a scene, which is enough here because only its labels and pictures are read.
    CGameShopLayer* stray = CGameShopLayer::create();
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->getCountLabel(0)->getString(), "Lv.1");
    EXPECT_TRUE(shows(stray->getBulletPicture(0), "game/bullet/bullet1_1.webp"));
}

TEST_F(ShopTest, AtTheTopBulletLevelThereIsNothingToBuy)
{
    // The shipped bullet row stops at maxLv 8: level 7 is the last the shop sells up to.
    archive()->setAdvanceLevel(ACTOR_MAN, ADVANCE_BULLET, 7);
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // A price of -1 means that there is nothing to buy. For the upgrade the label then reads Max,
    // while a prop without a price hides its label.
    EXPECT_EQ(shop->getPrice(), -1);
    EXPECT_EQ(shop->getPriceLabel()->getString(), "Max");
    EXPECT_FALSE(shop->getBuyButton()->isEnabled());
    EXPECT_EQ(shop->getNextLevelLabel()->getString(), "Lv. Max");
    EXPECT_FALSE(shop->getIntensifyWord()->isVisible());
    // There is no next bullet to show, so the preview stays at the present one: stored level 7 is
    // picture 8.
    EXPECT_TRUE(shows(shop->getPreview(), "game/bullet/bullet1_8.webp"));
    buy(shop);
    EXPECT_EQ(archive()->getAdvanceLevel(ACTOR_MAN, ADVANCE_BULLET), 7);
    EXPECT_EQ(archive()->getGold(), 2000);
}

TEST_F(ShopTest, WithTooLittleGoldTheCoinBoxLeadsToTheGoldPurchaseAndNothingIsBought)
{
    // One cell of each kind, the upgrade, a prop and the blessing, since each changes a different
    // part of the archive.
    for (int cell : {0, 2, 4}) {
        setGold(0);
        CGameShopLayer* shop = openShop();
        ASSERT_NE(shop, nullptr);
        // Cell 0 is already selected when the shop opens.
        if (cell != 0)
            tapCell(shop, cell);
        buy(shop);
        EXPECT_EQ(boxText(), local("coin_err")) << "cell " << cell;
        ASSERT_NE(shownBox(), nullptr);
        tapNode(shownBox()->getRightButton());
        step();
        std::vector<CPurchaseLayer*> screens = layersOf<CPurchaseLayer>();
        ASSERT_EQ(screens.size(), 1u) << "cell " << cell;
        EXPECT_EQ(screens[0]->getSaleType(), SALE_GOLD);
        EXPECT_EQ(archive()->getAdvanceLevel(ACTOR_MAN, ADVANCE_BULLET), 0);
        EXPECT_EQ(archive()->getConsumePropCount(CONSUME_LIGHT), 0);
        EXPECT_EQ(archive()->getBlessProp(), BLESS_NONE);
        // A refused purchase must not save either; a null file shows that none of the three was
        // written.
        EXPECT_TRUE(readArchiveOnDisk().is_null()) << "cell " << cell;
        // Removed so that the next round counts only the purchase screen it opened itself.
        screens[0]->removeFromParent();
    }
}

TEST_F(ShopTest, AnItemWithoutAPriceHidesItAndCannotBeBought)
{
    zen::Json rows;
    ASSERT_TRUE(zen::parseJson(R"([{"index": 0, "title": "Bullet", "describe": "", "price": -1},
                                   {"index": 1, "title": "Upgrades", "describe": "", "price": -1},
                                   {"index": 2, "title": "Beam", "describe": "Not for sale", "price": -1},
                                   {"index": 3, "title": "Slow", "describe": "", "price": 300}])",
                               rows));
    // The table is replaced before the shop opens, so the shop is built from these four rows.
    // Cells 4 to 7 then have no row at all, unlike cell 2, which has one without a price.
    archive()->loadShopDataFromJson(&rows);
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tapCell(shop, 2);
    EXPECT_EQ(shop->getPrice(), -1);
    EXPECT_FALSE(shop->getPriceLabel()->isVisible());
    EXPECT_FALSE(shop->getBuyButton()->isEnabled());
    buy(shop);
    EXPECT_EQ(shownBox(), nullptr);
    EXPECT_EQ(archive()->getGold(), 2000);
    EXPECT_EQ(archive()->getConsumePropCount(CONSUME_LIGHT), 0);

    // A cell the table has no row for cannot be bought either.
    tapCell(shop, 5);
    EXPECT_FALSE(shop->getPriceLabel()->isVisible());
    EXPECT_FALSE(shop->getBuyButton()->isEnabled());

    // A priced cell brings the label and the button back, so the hidden state of the cells before
    // does not stick.
    tapCell(shop, 3);
    EXPECT_TRUE(shop->getPriceLabel()->isVisible());
    EXPECT_TRUE(shop->getBuyButton()->isEnabled());
}

TEST_F(ShopTest, ABlessingBoughtIsWrittenOnTheStartButtonAtOnceWithItsSound)
{
    setGold(5000);
    // A fixed seed makes the drawn blessing the same on every run.
    seedRandom(7);
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    zen::LabelTrueType* label = shop->getStartNode()->getBlessLabel();
    EXPECT_EQ(label->getString(), "");
    // Before a purchase the label is empty and fully transparent.
    EXPECT_EQ(label->getOpacity(), 0);

    tapCell(shop, 4);
    buy(shop);
    const BlessType bless = archive()->getBlessProp();
    ASSERT_NE(bless, BLESS_NONE);
    EXPECT_EQ(label->getString(), shop->getStartNode()->blessText(bless));
    EXPECT_FALSE(label->getString().empty());
    // The text fades in from 100 to 255 rather than from nothing, so it can be read from the first
    // frame.
    EXPECT_EQ(label->getOpacity(), 100);
    EXPECT_EQ(effects("sound/get_bless.ogg"), 1u);
    EXPECT_EQ(archive()->getGold(), 5000 - shopPrice(4));
    // A blessing has no count: one is held at a time, so the cell's label stays empty.
    EXPECT_EQ(shop->getCountLabel(4)->getString(), "");
    const zen::Json disk = readArchiveOnDisk();
    EXPECT_EQ(disk["data"]["consume"]["bless"], static_cast<int>(bless));

    // The label comes to rest at half the width and 0.28 of the height of the start button. It
    // starts 100 units to the left and slides there within the 0.4 s stepped below.
    const zen::Vec2 rest{0.5f * shop->getStartNode()->getStartButton()->getContentSize().width,
                         0.28f * shop->getStartNode()->getStartButton()->getContentSize().height};
    EXPECT_NEAR(label->getPositionX(), rest.x - 100.f, 0.5f);
    stepFor(0.4f);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_NEAR(label->getPositionX(), rest.x, 0.01f);
    EXPECT_NEAR(label->getPositionY(), rest.y, 0.01f);
}

TEST_F(ShopTest, EveryBlessingCanComeOutAndANewOneReplacesTheOld)
{
    // Gold for 200 blessings against 120 purchases, so the coin box cannot come up in the middle
    // and stop the draws.
    setGold(200 * shopPrice(4));
    seedRandom(11);
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tapCell(shop, 4);
    std::set<int> drawn;
    for (int i = 0; i < 120; ++i) {
        buy(shop);
        // The set drops repeats, so at the end it must hold each of the seven blessings, 0 to 6,
        // and no other value.
        drawn.insert(archive()->getBlessProp());
        // Read after every purchase, since each new blessing has to overwrite the one before in
        // the file as well.
        EXPECT_EQ(readArchiveOnDisk()["data"]["consume"]["bless"], static_cast<int>(archive()->getBlessProp()));
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ShopTest, TheGoldLabelFollowsAGoldChangeOneSecondLater)
{
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "2000");
    archive()->addGold(345);
    // The checks at 0.5 s and 1.1 s lie on both sides of the second, so the test does not hang on
    // the exact frame in which the label changes.
    stepFor(0.5f);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "2000");
    stepFor(0.6f);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "2345");
}

TEST_F(ShopTest, TheFirstChargeGiftTakenFromTheShopRefreshesTheShop)
{
    archive()->setChargeState(1);
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->getFirstChargeStar(), nullptr);
    EXPECT_TRUE(shop->getFirstChargeStar()->isVisible());

    // The offer becomes a child of the shop and not of the scene, so it is looked for among the
    // shop's children.
    tapCell(shop, CGameShopLayer::kCellFirstCharge);
    CFirstChargLayer* offer = nullptr;
    for (zen::Node* child : shop->getChildren())
        if (auto* found = dynamic_cast<CFirstChargLayer*>(child))
            offer = found;
    ASSERT_NE(offer, nullptr);
    step();
    tapNode(offer->getStateButton(1));

    // The shop behind the open offer is refreshed as soon as the gift is taken. Its gold label
    // also changes at once here, without the delay of a second.
    EXPECT_EQ(shop->getCountLabel(2)->getString(), std::to_string(CFirstChargLayer::kGiftLight));
    EXPECT_EQ(shop->getCountLabel(3)->getString(), std::to_string(CFirstChargLayer::kGiftDecelerate));
    EXPECT_EQ(shop->getCountLabel(5)->getString(), std::to_string(CFirstChargLayer::kGiftSprint));
    EXPECT_EQ(shop->getGoldLabel()->getString(), std::to_string(2000 + CFirstChargLayer::kGiftGold));
    // A star that was made when the shop opened is only hidden, so its pointer remains valid.
    EXPECT_FALSE(shop->getFirstChargeStar()->isVisible());
    const zen::Json disk = readArchiveOnDisk();
    EXPECT_EQ(disk["data"]["chargeState"], 2);
    EXPECT_EQ(disk["data"]["consume"]["light"], CFirstChargLayer::kGiftLight);
}

TEST_F(ShopTest, AfterTheGiftWasTakenTheShopHasNoStar)
{
    archive()->setChargeState(2);
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // When the gift was taken before the shop opened, no star is made. Code that uses it has to
    // allow for null.
    EXPECT_EQ(shop->getFirstChargeStar(), nullptr);
}

TEST_F(ShopTest, TheShortcutCellsOpenTheirScreens)
{
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tapCell(shop, CGameShopLayer::kCellDiamond);
    step();
    EXPECT_EQ(shownBox(), nullptr);
    std::vector<CPurchaseLayer*> screens = layersOf<CPurchaseLayer>();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]->getSaleType(), SALE_DIAMOND);
    screens[0]->removeFromParent();
    EXPECT_EQ(shop->getSelectedCell(), 0); // a shortcut selects nothing

    tapNode(shop->getAddGoldButton());
    step();
    screens = layersOf<CPurchaseLayer>();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]->getSaleType(), SALE_GOLD);
    screens[0]->removeFromParent();

    // A plain screen takes the place of the pet screen, so the test depends on the scene change
    // alone.
    CSceneManager::sharedManager()->setFactory(SCENE_PET, &plainScreen);
    tapCell(shop, CGameShopLayer::kCellPet);
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_PET);
}

TEST_F(ShopTest, TheBackButtonGoesToTheHub)
{
    // The hub is the rank list scene; a plain screen stands in for it, as the scene's tag is all
    // that is checked.
    CSceneManager::sharedManager()->setFactory(SCENE_RANK_LIST, &plainScreen);
    CGameShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tapNode(shop->getBackButton());
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_RANK_LIST);
}

TEST_F(ShopTest, AShopThatIsGoneObservesNothing)
{
    zen::NotificationCenter* center = zen::NotificationCenter::getInstance();
    // Counted before the shop exists, so that observers registered by others do not disturb the
    // comparison.
    const std::size_t gold = center->observerCount("gold_change");
    const std::size_t gift = center->observerCount(CFirstChargLayer::kRewardTakenNotification);
    const std::size_t power = center->observerCount("power_change");
    CSceneManager::sharedManager()->setFactory(SCENE_RANK_LIST, &plainScreen);
    ASSERT_NE(openShop(), nullptr);
    // Shows first that the shop does observe. Without this, the equal counts at the end would
    // prove nothing.
    EXPECT_EQ(center->observerCount("gold_change"), gold + 1);
    ASSERT_TRUE(openScene(SCENE_RANK_LIST));
    // One more frame lets the old scene go before the observers are counted.
    step();
    EXPECT_EQ(center->observerCount("gold_change"), gold);
    EXPECT_EQ(center->observerCount(CFirstChargLayer::kRewardTakenNotification), gift);
    EXPECT_EQ(center->observerCount("power_change"), power);
    // A last gold change after the shop is gone: an observer left behind would be called on a
    // destroyed object.
    archive()->addGold(1);
}

} // namespace
