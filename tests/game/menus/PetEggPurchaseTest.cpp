// The egg shop: prices and their gates, the free-slot gate, the reveal's steps and its end in
// every case, and the price given back when the egg makes no pet.

#include <string>

#include <gtest/gtest.h>

#include "engine/scene/SkeletonNode.h"
#include "engine/scene/SkeletonPlayer.h"
#include "engine/scene/Sprite.h"
#include "game/menus/CPurchaseLayer.h"
#include "tests/support/PetScreenFixture.h"

using namespace zrtest;

namespace {

// Buys eggs by tapping through the pet screen's shop and checks the money, the pets, the saved
// archive and the reveal that follows. A test sets up the archive first, then calls openShop,
// which also fills `layer` for checks on the pet list behind the shop. After a purchase the reveal
// advances only as frames are run, so its picture and its end are awaited with runUntilPicture and
// runFor.
class PetEggPurchaseTest : public PetScreenBase {
protected:
    /// The pet screen with its egg shop open.
    CPetEggPurchase* openShop()
    {
        open(SCENE_PET);
        layer = dynamic_cast<CPetLayer*>(mainLayer());
        // EXPECT with a separate return is used because ASSERT cannot leave a function that
        // returns a value.
        EXPECT_NE(layer, nullptr);
        if (!layer)
            return nullptr;
        tap(layer->getFarGateButton());
        // The shop is a child of the pet layer, so it is found by type among the children.
        for (zen::Node* child : layer->getChildren())
            if (auto* shop = dynamic_cast<CPetEggPurchase*>(child))
                return shop;
        ADD_FAILURE() << "the egg shop did not open";
        return nullptr;
    }
    static void setMoney(int gold, int diamonds)
    {
        // Spending the whole balance first makes the gold exactly `gold`. Diamonds are only added,
        // so their figure is exact only if the archive holds none beforehand.
        archive()->spendGold(archive()->getGold());
        archive()->addGold(gold);
        archive()->addDiamond(diamonds);
    }
    /// Runs frames until the shop shows the new pet's picture (at most `seconds`).
    static bool runUntilPicture(CPetEggPurchase* shop, float seconds)
    {
        // Time is counted as 60 frames a second: 0.5 allows 30 frames. Looking before each frame
        // stops the run as soon as the picture exists, and the last return covers the final frame.
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if (shop->getRevealPicture())
                return true;
            frame();
        }
        return shop->getRevealPicture() != nullptr;
    }

    // Set by openShop and null until then; each call replaces it.
    CPetLayer* layer = nullptr;
};

TEST_F(PetEggPurchaseTest, EachEggCostsItsPriceAndOneUnitLessRedirectsToTheShop)
{
    struct Case {
        int tag, gold, diamonds;
        bool buys;
        const char* warning;
    };
    // Each price is tried exactly and one unit short: 5000 gold for egg 0, 25 diamonds for egg 1.
    // The failing rows hold plenty of the other currency, which must not be taken instead.
    const Case cases[] = {
        {0, 5000, 0, true, ""},
        {0, 4999, 30, false, "coin_err"},
        {1, 0, 25, true, ""},
        {1, 9000, 24, false, "diamond_err"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("egg " + std::to_string(c.tag) + ", gold " + std::to_string(c.gold) + ", diamonds " +
                     std::to_string(c.diamonds));
        // Without this, the pet and money of the previous row would spoil the counts of the next.
        archive()->restoreArchive();
        setMoney(c.gold, c.diamonds);
        CPetEggPurchase* shop = openShop();
        ASSERT_NE(shop, nullptr);
        tap(shop->getEggButton(c.tag));
        if (c.buys) {
            ASSERT_EQ(archive()->getOwnPetCount(), 1);
            // The balance equals the price, so the currency paid drops to 0 while the other stays
            // as it was.
            EXPECT_EQ(archive()->getGold(), c.tag == 0 ? 0 : c.gold);
            EXPECT_EQ(archive()->getDiamond(), c.tag == 1 ? 0 : c.diamonds);
            // The saved data is read to prove that the purchase was written and not just held in
            // memory.
            const zen::Json saved = savedArchiveData();
            ASSERT_TRUE(saved.contains("pet"));
            EXPECT_EQ(saved["pet"].size(), 1u);
            // An advanced egg's pet starts at level 10 (stored 9).
            EXPECT_EQ(saved["pet"][0]["level"], c.tag == 1 ? 9 : 0);
            EXPECT_EQ(saved["gold"], archive()->getGold());
            EXPECT_EQ(effects("sound/purchase_pet.ogg"), 1u);
            EXPECT_NE(shop->getRevealLayer(), nullptr);
            // The pet screen's list shows the new pet at once.
            EXPECT_EQ(layer->slotButton(0)->getTag(), shop->getRevealedPetId());
        } else {
            EXPECT_EQ(archive()->getOwnPetCount(), 0);
            EXPECT_EQ(boxText(), local(c.warning));
            EXPECT_EQ(archive()->getGold(), c.gold);
            EXPECT_EQ(archive()->getDiamond(), c.diamonds);
            EXPECT_EQ(shop->getRevealLayer(), nullptr);
        }
        EXPECT_EQ(shop->getGoldLabel()->getString(), std::to_string(archive()->getGold()));
        EXPECT_EQ(shop->getDiamondLabel()->getString(), std::to_string(archive()->getDiamond()));
        // Drops the recorded sounds, so that the next row's count of one purchase sound is its
        // own.
        audio.clearCalls();
    }
}

TEST_F(PetEggPurchaseTest, WithoutAFreeSlotNothingIsSpentAndMoreSlotsAreOffered)
{
    setMoney(10000, 30);
    // Two slots and two pets leave no room, while 10000 gold covers the egg, so the slot is the
    // only thing in the way.
    archive()->setPetSlot(2);
    ownPet(1, 1, 0, 0, PET_FOLLOW_LEFT);
    ownPet(2, 2, 0, 0, PET_FOLLOW_LEFT);
    CPetEggPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(shop->getEggButton(0));
    EXPECT_EQ(boxText(), local("no_more_slot"));
    EXPECT_EQ(archive()->getGold(), 10000);
    EXPECT_EQ(archive()->getOwnPetCount(), 2);
    // Accepting the first box leads to a second one, which makes the actual offer.
    ASSERT_TRUE(tapBox(true));
    EXPECT_EQ(boxText(), local("add_pet_slot"));
    ASSERT_TRUE(tapBox(true));
    // Five slots are added for five diamonds: 2 becomes 7 and 30 becomes 25.
    EXPECT_EQ(archive()->getPetSlot(), 7);
    EXPECT_EQ(archive()->getDiamond(), 25);
    EXPECT_EQ(layer->getSlotCount(), 7);
}

TEST_F(PetEggPurchaseTest, TheRevealShowsThePetAfterMostOfTheAnimationThenGoesAway)
{
    setMoney(5000, 0);
    CPetEggPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(shop->getEggButton(0));
    CModalLayer* reveal = shop->getRevealLayer();
    ASSERT_NE(reveal, nullptr);
    // Holds a reference so that the layer's parent can still be read after the reveal has removed
    // itself.
    zen::RefPtr<CModalLayer> keep(reveal);
    EXPECT_EQ(reveal->getParent(), runningScene());
    EXPECT_EQ(reveal->getZOrder(), CPetEggPurchase::kRevealZOrder);
    ASSERT_NE(shop->getRevealAnimation(), nullptr);
    EXPECT_EQ(shop->getRevealAnimation()->getParent(), reveal);
    EXPECT_EQ(shop->getRevealPicture(), nullptr);

    ASSERT_TRUE(runUntilPicture(shop, 5.f));
    EXPECT_GT(shop->getRevealAnimation()->getAnimation()->getProgress(), CPetEggPurchase::kShowPetProgress);
    // The expected text is built from the pet that was actually made, since its kind is not fixed
    // by the test. Its stored level 0 is shown as LV.1.
    const PetArchiveInfo* pet = archive()->getOwnPetArchive(shop->getRevealedPetId());
    ASSERT_NE(pet, nullptr);
    const PetIntroduce* intro = archive()->getPetIntroduce(pet->style, pet->rare);
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(shop->getRevealLabel(), nullptr);
    EXPECT_EQ(shop->getRevealLabel()->getString(), "LV.1 " + intro->name);
    EXPECT_EQ(shop->getRevealPicture()->getParent(), reveal);

    // Three bobs of a second each and a short fade, then the layer is gone.
    runFor(3.3f);
    EXPECT_EQ(shop->getRevealLayer(), nullptr);
    EXPECT_EQ(reveal->getParent(), nullptr);
    EXPECT_EQ(shop->getParent(), layer);
    // The shop takes touches again.
    zen::RefPtr<CPetEggPurchase> keepShop(shop);
    tap(shop->getCloseButton());
    EXPECT_EQ(shop->getParent(), nullptr);
}

TEST_F(PetEggPurchaseTest, TheRevealEndsWhenTheAnimationFinishesBetweenTwoLooksOrIsMissing)
{
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "no animation" : "animation faster than the poll");
        archive()->restoreArchive();
        setMoney(5000, 0);
        CPetEggPurchase* shop = openShop();
        ASSERT_NE(shop, nullptr);
        // The cache is emptied after the shop has opened and before the egg is tapped, so the
        // reveal finds no animation to play.
        if (missing)
            zen::SkeletonCache::instance().clear();
        tap(shop->getEggButton(0));
        if (!missing) {
            ASSERT_NE(shop->getRevealAnimation(), nullptr);
            // The whole animation passes within one poll interval.
            shop->getRevealAnimation()->getAnimation()->setSpeedScale(100.f);
        } else {
            EXPECT_EQ(shop->getRevealAnimation(), nullptr);
        }
        ASSERT_NE(shop->getRevealLayer(), nullptr);
        // Half a second is enough in both cases: the picture must not depend on a look that
        // catches the animation between the threshold and its end.
        EXPECT_TRUE(runUntilPicture(shop, 0.5f));
        runFor(3.3f);
        EXPECT_EQ(shop->getRevealLayer(), nullptr);
        EXPECT_EQ(archive()->getOwnPetCount(), 1);
    }
}

TEST_F(PetEggPurchaseTest, AnEggThatMakesNoPetGivesThePriceBack)
{
    // Egg rows without any pet type row to match: generation fails.
    zen::Json none;
    ASSERT_TRUE(zen::parseJson("[]", none));
    archive()->loadPetTypeDataFromJson(&none);
    // 6000 is more than the price, so a price that was kept would show as 1000.
    setMoney(6000, 0);
    CPetEggPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(shop->getEggButton(0));
    EXPECT_EQ(archive()->getOwnPetCount(), 0);
    EXPECT_EQ(archive()->getGold(), 6000);
    // The refund must reach the saved archive too, or the gold would be lost on the next load.
    EXPECT_EQ(savedArchiveData()["gold"], 6000);
    EXPECT_EQ(shop->getRevealLayer(), nullptr);
    EXPECT_EQ(effects("sound/purchase_pet.ogg"), 0u);
}

TEST_F(PetEggPurchaseTest, TheCountersFollowTheArchiveAndTheAddButtonsOpenTheShops)
{
    setMoney(1234, 7);
    CPetEggPurchase* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "1234");
    EXPECT_EQ(shop->getDiamondLabel()->getString(), "7");
    // The shop is already open here: 1234 + 66 and 7 + 3 must appear in its labels without
    // reopening it.
    archive()->addGold(66);
    archive()->addDiamond(3);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "1300");
    EXPECT_EQ(shop->getDiamondLabel()->getString(), "10");

    tap(shop->getAddDiamondButton());
    EXPECT_EQ(CPurchaseLayer::getShowCount(), 1);
    EXPECT_EQ(shownBox(), nullptr);
}

} // namespace
