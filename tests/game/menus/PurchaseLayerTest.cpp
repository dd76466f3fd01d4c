// The purchase screens: warnings, what each pack costs and grants, the charge dialogue with the
// host, the screen counter, the rewarded-video bonus and the touches between stacked pop-ups.

#include <string>

#include <gtest/gtest.h>

#include "tests/support/PurchaseFixture.h"
#include "engine/scene/Sprite.h"

using namespace zrtest;

namespace {

// Works through the three purchase screens with taps and checks diamonds, gold, power, message
// boxes and sounds after each step. The screens differ in how they sell: power is bought at the
// first press, gold after one question, and diamonds after two questions and an answer from the
// host. Several screens can be open at once, so tests look at topScreen and at the number of
// purchaseScreens. Diamonds are put into the archive before a purchase, and closed screens are
// released from the autorelease pool where the count of living ones matters.
class PurchaseTest : public PurchaseTestBase {};

// ---- warnings -----------------------------------------------------------------------------------

TEST_F(PurchaseTest, AWarningAsksFirstAndOnlyOkOpensTheScreen)
{
    const struct {
        SaleType type;
        const char* key;
    } cases[] = {{SALE_POWER, "gear_err"}, {SALE_GOLD, "coin_err"}, {SALE_DIAMOND, "diamond_err"}};
    for (const auto& c : cases) {
        // The second argument asks for the warning first, so at this point there must be a box and
        // no purchase screen yet.
        CPurchaseLayer::show(c.type, true);
        frame();
        EXPECT_EQ(boxText(), local(c.key)) << c.key;
        EXPECT_EQ(shownBox()->getLeftType(), MSG_BTN_CANCEL);
        EXPECT_EQ(shownBox()->getRightType(), MSG_BTN_OK);
        EXPECT_TRUE(purchaseScreens().empty());

        ASSERT_TRUE(tapBox(false)) << "cancel";
        EXPECT_EQ(shownBox(), nullptr);
        EXPECT_TRUE(purchaseScreens().empty()) << c.key;

        // Cancelling used up the box, so the warning is raised again to try the other answer.
        CPurchaseLayer::show(c.type, true);
        frame();
        ASSERT_TRUE(tapBox(true)) << "ok";
        EXPECT_EQ(shownBox(), nullptr);
        ASSERT_EQ(purchaseScreens().size(), 1u) << c.key;
        EXPECT_EQ(topScreen()->getSaleType(), c.type);
        tap(topScreen()->getCloseButton());
        // The pool may still hold a reference to the closed screen. Draining it lets the screen go
        // before the next case counts.
        zen::AutoreleasePool::instance().drain();
        EXPECT_TRUE(purchaseScreens().empty());
    }
}

// ---- layout ----------------------------------------------------------------------------------------

TEST_F(PurchaseTest, EachScreenShowsItsSixPacks)
{
    // Just pack 3 gets a price text from the host, so that both ways of showing a price can be
    // seen on one screen.
    host.setPriceDesc(3, "$9.99");
    for (SaleType type : {SALE_POWER, SALE_GOLD, SALE_DIAMOND}) {
        CPurchaseLayer* screen = openScreen(type);
        ASSERT_NE(screen, nullptr);
        // The add button leads to the diamond screen, so that screen has none itself.
        EXPECT_EQ(screen->getAddButton() != nullptr, type != SALE_DIAMOND) << type;
        EXPECT_EQ(screen->getModelMenu(), screen->getCloseButton()->getParent());
        for (int item = 0; item < CPurchaseLayer::kItemCount; ++item) {
            const CPurchaseLayer::SaleItem& sale = CPurchaseLayer::kSaleTable[type][item];
            ASSERT_NE(screen->getItemButton(item), nullptr);
            EXPECT_EQ(screen->getItemButton(item)->getTag(), item);
            // The first pack carries the first-charge caption instead of its number.
            EXPECT_EQ(screen->getAmountLabel(item)->getString(), item == 0 ? local("shouChongYouLi") : sale.amount);
            // Power and gold show the plain cost. On the diamond screen pack 3 shows the host's
            // "$9.99", and the others show the table's cost, a space and the local currency unit.
            std::string price = sale.cost;
            if (type == SALE_DIAMOND)
                price = item == 3 ? "$9.99" : price + " " + local("local_currency_unit");
            EXPECT_EQ(screen->getPriceLabel(item)->getString(), price) << type << " " << item;
            // A pack has a badge exactly when its table row names one.
            EXPECT_EQ(screen->getBadge(item) != nullptr, sale.badge != nullptr) << type << " " << item;
        }
        // Two rows of three, left to right, the first row on top.
        const zen::Vec2 a = centreOf(screen->getItemButton(0)), b = centreOf(screen->getItemButton(1));
        const zen::Vec2 d = centreOf(screen->getItemButton(3));
        EXPECT_GT(b.x, a.x);
        EXPECT_FLOAT_EQ(a.y, centreOf(screen->getItemButton(2)).y);
        EXPECT_FLOAT_EQ(a.x, d.x);
        EXPECT_GT(a.y, d.y);
        // The screen is taken away so that the next type is not opened on top of it.
        screen->removeFromParent();
    }
}

TEST_F(PurchaseTest, TheSaleTableAsNumbers)
{
    // The table holds texts, and these functions turn them into numbers. Packs run from 0 to 5 and
    // types from 0 to 2, so pack 6 and type 3 lie just outside and must give 0 instead of reading
    // past the table.
    EXPECT_EQ(CPurchaseLayer::itemAmount(SALE_DIAMOND, 5), 110);
    EXPECT_EQ(CPurchaseLayer::itemAmount(SALE_GOLD, 0), 1000);
    EXPECT_EQ(CPurchaseLayer::itemCost(SALE_GOLD, 5), 100);
    EXPECT_EQ(CPurchaseLayer::itemAmount(SALE_POWER, 6), 0);
    EXPECT_EQ(CPurchaseLayer::itemCost(static_cast<SaleType>(3), 0), 0);
    // The bridge grants what the diamond screen shows for each pack.
    for (int item = 0; item < CPurchaseLayer::kItemCount; ++item)
        EXPECT_EQ(CPlatformUtil::kPackDiamonds[item], CPurchaseLayer::itemAmount(SALE_DIAMOND, item)) << item;
}

// ---- power ---------------------------------------------------------------------------------------

TEST_F(PurchaseTest, PowerPacksCostDiamondsAndMayOverflowTheStock)
{
    // The player starts with 6 power. Pack 1 takes 10 of 15 diamonds, leaving 5, and adds 12 to
    // reach 18; pack 5 takes all 100 and adds 200 to reach 206.
    const struct {
        int item;
        int diamonds, diamondsAfter;
        int powerAfter;
    } cases[] = {
        {1, 15, 5, 6 + 12}, // 12 power for 10 diamonds
        {0, 5, 0, 6 + 5},   // the first pack grants its number, not its caption
        {5, 100, 0, 6 + 200},
    };
    for (const auto& c : cases) {
        // Power, diamonds and the open screen of one case must not reach the next, hence the
        // restore here and the removal at the end.
        archive()->restoreArchive();
        archive()->addDiamond(c.diamonds);
        CPurchaseLayer* screen = openScreen(SALE_POWER);
        ASSERT_NE(screen, nullptr);
        tap(screen->getItemButton(c.item));
        EXPECT_EQ(screen->getLastItem(), c.item);
        EXPECT_EQ(archive()->getDiamond(), c.diamondsAfter) << c.item;
        EXPECT_EQ(archive()->getPower(), c.powerAfter) << c.item;
        EXPECT_EQ(savedArchiveData()["power"], c.powerAfter) << "saved";
        // The label must show the new balance on the screen that is already open.
        EXPECT_EQ(screen->getDiamondLabel()->getString(), std::to_string(c.diamondsAfter));
        // Power is sold without a question and without a message of success, unlike gold.
        EXPECT_EQ(shownBox(), nullptr);
        screen->removeFromParent();
    }
}

TEST_F(PurchaseTest, TooFewDiamondsForPowerWarnsAndOffersTheDiamondScreen)
{
    // One diamond short of the 10 that pack 1 costs, so the press must change neither diamonds nor
    // power.
    archive()->addDiamond(9);
    CPurchaseLayer* screen = openScreen(SALE_POWER);
    ASSERT_NE(screen, nullptr);
    tap(screen->getItemButton(1));
    EXPECT_EQ(archive()->getDiamond(), 9);
    EXPECT_EQ(archive()->getPower(), 6);
    EXPECT_EQ(boxText(), local("diamond_err"));

    // The box sits above the power screen and gets the tap.
    ASSERT_TRUE(tapBox(true));
    // OK opens the diamond screen on top and leaves the power screen beneath it, which makes two.
    ASSERT_EQ(purchaseScreens().size(), 2u);
    EXPECT_EQ(topScreen()->getSaleType(), SALE_DIAMOND);
}

// ---- gold ------------------------------------------------------------------------------------------

TEST_F(PurchaseTest, GoldAsksFirstAndTakesTheDiamondsOnlyOnOk)
{
    archive()->addDiamond(30);
    CPurchaseLayer* screen = openScreen(SALE_GOLD);
    ASSERT_NE(screen, nullptr);

    tap(screen->getItemButton(2));
    // The text is filled with the cost first and the amount second: 20 diamonds for 4400 gold.
    EXPECT_EQ(boxText(), CTextFormat::format(local("purchase_tip"), {"20", "4400"}));
    EXPECT_EQ(archive()->getDiamond(), 30) << "nothing is taken before the answer";
    ASSERT_TRUE(tapBox(false));
    EXPECT_EQ(archive()->getDiamond(), 30);
    EXPECT_EQ(archive()->getGold(), 2000);

    // The cancelled question is gone, so the pack is pressed again. This time 30 - 20 leaves 10
    // diamonds, and 2000 + 4400 makes 6400 gold.
    tap(screen->getItemButton(2));
    ASSERT_TRUE(tapBox(true));
    EXPECT_EQ(archive()->getDiamond(), 10);
    EXPECT_EQ(archive()->getGold(), 6400);
    const zen::Json saved = savedArchiveData();
    EXPECT_EQ(saved["gold"], 6400);
    EXPECT_EQ(saved["diamond"], 10);
    // One sound after two presses: the cancelled purchase made none.
    EXPECT_EQ(effects("sound/purchase_coin.ogg"), 1u);
    EXPECT_EQ(boxText(), local("purchase_succ"));
    // The success message has nothing to decide, so its right button is left out.
    EXPECT_EQ(shownBox()->getRightType(), MSG_BTN_NONE);
    EXPECT_EQ(screen->getDiamondLabel()->getString(), "10");
}

TEST_F(PurchaseTest, TheFirstGoldPackIsSoldByItsNumber)
{
    archive()->addDiamond(5);
    CPurchaseLayer* screen = openScreen(SALE_GOLD);
    ASSERT_NE(screen, nullptr);
    tap(screen->getItemButton(0));
    // The first pack's label shows a caption instead of an amount, so the question must take 1000
    // from the table. Gold then goes from 2000 to 3000.
    EXPECT_EQ(boxText(), CTextFormat::format(local("purchase_tip"), {"5", "1000"}));
    ASSERT_TRUE(tapBox(true));
    EXPECT_EQ(archive()->getGold(), 3000);
    EXPECT_EQ(archive()->getDiamond(), 0);
}

TEST_F(PurchaseTest, TooFewDiamondsWhenGoldIsConfirmedWarns)
{
    archive()->addDiamond(4);
    CPurchaseLayer* screen = openScreen(SALE_GOLD);
    ASSERT_NE(screen, nullptr);
    tap(screen->getItemButton(0));
    // The press itself still asks the question, although 4 diamonds cannot pay 5. The balance is
    // checked when OK is pressed, and then the warning takes the question's place.
    ASSERT_TRUE(tapBox(true));
    EXPECT_EQ(boxText(), local("diamond_err"));
    EXPECT_EQ(archive()->getGold(), 2000);
    EXPECT_EQ(archive()->getDiamond(), 4);
    EXPECT_EQ(effects("sound/purchase_coin.ogg"), 0u);
}

// ---- diamonds ---------------------------------------------------------------------------------

TEST_F(PurchaseTest, DiamondsAreChargedByTheHostAfterTwoConfirmations)
{
    CPurchaseLayer* screen = openScreen(SALE_DIAMOND);
    ASSERT_NE(screen, nullptr);
    // Pack 5 is 110 diamonds for 30.00. The press plays both the diamond sound and the ordinary
    // touch sound.
    tap(screen->getItemButton(5));
    EXPECT_EQ(effects("sound/purchase_diamond.ogg"), 1u);
    EXPECT_EQ(effects("sound/touch.ogg"), 1u);
    EXPECT_EQ(boxText(), CTextFormat::format(local("charge_tip_diamond"), {"30.00", "110"}));
    EXPECT_EQ(shownBox()->getRightType(), MSG_BTN_PURCHASE);

    ASSERT_TRUE(tapBox(true));
    EXPECT_EQ(boxText(), CTextFormat::format(local("charge_tip_diamond_confirm"), {"30.00", "110"}));
    // The first OK leads to a second question, and the host must not have been asked for anything
    // yet.
    EXPECT_TRUE(charges().empty());

    ASSERT_TRUE(tapBox(true));
    EXPECT_EQ(boxText(), local("adding_fund_tip"));
    // Just the second OK sends the charge, with the pack's index. From here until the host
    // answers, a purchase counts as running.
    EXPECT_EQ(charges(), (std::vector<int>{5}));
    EXPECT_TRUE(CPlatformUtil::sharedInstance()->isPurchasing());
    EXPECT_EQ(archive()->getDiamond(), 0) << "the diamonds come with the host's answer";

    // Plays the host's part: pack 5 was paid. This answer adds the 110 diamonds, refreshes the
    // label and ends the running purchase.
    CPlatformUtil::sharedInstance()->purchaseFinished(5, true);
    EXPECT_EQ(archive()->getDiamond(), 110);
    EXPECT_EQ(screen->getDiamondLabel()->getString(), "110");
    EXPECT_FALSE(CPlatformUtil::sharedInstance()->isPurchasing());
}

TEST_F(PurchaseTest, CancellingEitherChargeBoxChargesNothing)
{
    // cancelAt is the number of OKs before the cancel: 0 refuses the first question, 1 accepts the
    // first and refuses the second.
    for (int cancelAt = 0; cancelAt < 2; ++cancelAt) {
        CPurchaseLayer* screen = openScreen(SALE_DIAMOND);
        ASSERT_NE(screen, nullptr);
        tap(screen->getItemButton(2));
        for (int i = 0; i < cancelAt; ++i)
            ASSERT_TRUE(tapBox(true));
        ASSERT_TRUE(tapBox(false));
        EXPECT_EQ(shownBox(), nullptr);
        EXPECT_TRUE(charges().empty()) << cancelAt;
        screen->removeFromParent();
    }
}

// ---- buttons between stacked screens ---------------------------------------------------------------

TEST_F(PurchaseTest, TheAddButtonOpensTheDiamondScreenAndCloseClosesOnlyTheTopOne)
{
    CPurchaseLayer* gold = openScreen(SALE_GOLD);
    ASSERT_NE(gold, nullptr);
    tap(gold->getAddButton());
    EXPECT_EQ(shownBox(), nullptr) << "no warning";
    ASSERT_EQ(purchaseScreens().size(), 2u);
    CPurchaseLayer* diamonds = topScreen();
    EXPECT_EQ(diamonds->getSaleType(), SALE_DIAMOND);

    // The gold screen's close button lies under the diamond screen's: the tap is the top one's.
    tap(diamonds->getCloseButton());
    ASSERT_EQ(purchaseScreens().size(), 1u);
    EXPECT_EQ(topScreen(), gold);
    tap(gold->getCloseButton());
    EXPECT_TRUE(purchaseScreens().empty());
    // Three presses, three sounds: the add button and the two close buttons. A tap that reached
    // both stacked close buttons would have closed both screens at once.
    EXPECT_EQ(effects("sound/touch.ogg"), 3u);
}

// ---- counter, notifications, rewarded videos ---------------------------------------------------

TEST_F(PurchaseTest, TheCounterFollowsTheScreensThatExist)
{
    EXPECT_FALSE(CPurchaseLayer::isShowed());
    EXPECT_EQ(CPurchaseLayer::getShowCount(), 0);
    CPurchaseLayer* first = openScreen(SALE_POWER);
    CPurchaseLayer* second = openScreen(SALE_GOLD);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(CPurchaseLayer::getShowCount(), 2);
    EXPECT_TRUE(CPurchaseLayer::isShowed());

    tap(second->getCloseButton());
    // The counter goes down when a screen is destroyed, not when it is closed, so the pool has to
    // release it before the count is read.
    zen::AutoreleasePool::instance().drain();
    EXPECT_EQ(CPurchaseLayer::getShowCount(), 1);
    EXPECT_TRUE(CPurchaseLayer::isShowed());
    tap(first->getCloseButton());
    zen::AutoreleasePool::instance().drain();
    EXPECT_EQ(CPurchaseLayer::getShowCount(), 0);
    EXPECT_FALSE(CPurchaseLayer::isShowed());

    // A screen that cannot be built counts neither up nor down.
    EXPECT_EQ(CPurchaseLayer::create(static_cast<SaleType>(7)), nullptr);
    // Type 7 does not exist and create returns null. The half-built object must not pull the count
    // below 0 when it goes away.
    EXPECT_EQ(CPurchaseLayer::getShowCount(), 0);
}

TEST_F(PurchaseTest, ARewardedVideoAddsGoldOncePerOpenScreen)
{
    // Two screens are open, and each one adds the reward when a video ends: 2 × 100 on top of 2000
    // makes 2200.
    ASSERT_NE(openScreen(SALE_POWER), nullptr);
    ASSERT_NE(openScreen(SALE_DIAMOND), nullptr);
    CPlatformUtil::sharedInstance()->completeRewardVideo();
    EXPECT_EQ(archive()->getGold(), 2000 + 2 * CPurchaseLayer::kRewardVideoGold);
    EXPECT_EQ(savedArchiveData()["gold"], 2200);

    for (CPurchaseLayer* screen : purchaseScreens())
        screen->removeFromParent();
    zen::AutoreleasePool::instance().drain();
    // With the screens gone nobody is left to take the reward, so the gold stays at 2200.
    CPlatformUtil::sharedInstance()->completeRewardVideo();
    EXPECT_EQ(archive()->getGold(), 2200);
}

TEST_F(PurchaseTest, TheDiamondLabelFollowsTheArchive)
{
    archive()->addDiamond(3);
    CPurchaseLayer* screen = openScreen(SALE_GOLD);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getDiamondLabel()->getString(), "3");
    // The label follows changes made directly in the archive while the screen is open: 3 + 40
    // shows 43, and 43 - 13 shows 30.
    archive()->addDiamond(40);
    EXPECT_EQ(screen->getDiamondLabel()->getString(), "43");
    ASSERT_TRUE(archive()->spendDiamond(13));
    EXPECT_EQ(screen->getDiamondLabel()->getString(), "30");
}

} // namespace
