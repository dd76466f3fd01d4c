// The first-charge offer: one button per first-charge state, the charge through the host, the
// gift and what is saved, and the price shown on the price channel.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/PurchaseFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CMenuItemSimple.h"

using namespace zrtest;

namespace {

// The offer is placed on the running scene and worked through its buttons and message boxes. No
// real payment takes place: charges() lists what the host was asked for, and a test plays the
// host's answer itself by calling purchaseFinished.
class FirstChargeTest : public PurchaseTestBase {
protected:
    CFirstChargLayer* openOffer()
    {
        // EXPECT stands here because the ASSERT macros need a function that returns void. The null
        // goes back to the caller, which asserts on it.
        CFirstChargLayer* offer = CFirstChargLayer::create();
        EXPECT_NE(offer, nullptr);
        if (offer) {
            // The scene keeps the offer alive. The plain pointer returned is good while the offer
            // stays on the scene; a test that closes it must hold its own reference.
            runningScene()->addChild(offer, CModalLayer::kTopZOrder);
            frame();
        }
        return offer;
    }
    static void expectOnlyButton(const CFirstChargLayer* offer, int state)
    {
        // The button's index equals the state it belongs to: 0 offers the charge, 1 the gift and 2
        // shows that the gift was taken.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(offer->getStateButton(i)->isVisible(), i == state) << "button " << i << ", state " << state;
    }
    /// Name of the sheet frame a button shows ("" when none of the offer's).
    static std::string pictureOf(const zen::MenuItem* button)
    {
        // A button of another class turns into null here and ends in the empty name, just like a
        // picture that is none of the four.
        auto* item = dynamic_cast<const CMenuItemSimple*>(button);
        zen::Sprite* picture = item ? item->getNormalImage() : nullptr;
        for (const char* name : {"charge_btn1.png", "charge_btn2.png", "charge_btn3.png", "charge_btn_huawe.png"})
            if (picture && picture->isFrameDisplayed(zen::SpriteFrameCache::instance().getSpriteFrame(name)))
                return name;
        return "";
    }
};

TEST_F(FirstChargeTest, OnlyTheButtonOfTheStateIsShown)
{
    for (int state : {0, 1, 2}) {
        archive()->setChargeState(state);
        CFirstChargLayer* offer = openOffer();
        ASSERT_NE(offer, nullptr);
        expectOnlyButton(offer, state);
        // The third button is disabled in every state, not just in its own, since there is nothing
        // left to press for once the gift is taken.
        EXPECT_EQ(offer->getStateButton(2)->isEnabled(), false);
        EXPECT_EQ(pictureOf(offer->getStateButton(0)), "charge_btn1.png");
        EXPECT_EQ(pictureOf(offer->getStateButton(1)), "charge_btn2.png");
        EXPECT_EQ(pictureOf(offer->getStateButton(2)), "charge_btn3.png");
        // The price label exists only on the price channel; elsewhere the pointer is null and must
        // be checked before use.
        EXPECT_EQ(offer->getPriceLabel(), nullptr);
        EXPECT_EQ(offer->getTipLabel()->getString(), local("first_charge_tip"));
        // Removed so that the next state is tested with a single offer on the scene.
        offer->removeFromParent();
    }
}

TEST_F(FirstChargeTest, TheChargeGoesThroughTwoBoxesAndBringsNothingButTheGiftButton)
{
    CFirstChargLayer* offer = openOffer();
    ASSERT_NE(offer, nullptr);
    tap(offer->getStateButton(0));
    EXPECT_EQ(boxText(), CTextFormat::format(local("first_add_fund"), {"2"}));
    EXPECT_EQ(shownBox()->getLeftType(), MSG_BTN_CANCEL);
    EXPECT_EQ(shownBox()->getRightType(), MSG_BTN_PURCHASE);
    ASSERT_TRUE(tapBox(true));
    EXPECT_EQ(boxText(), CTextFormat::format(local("first_add_fund_confirm"), {"2"}));
    // Agreeing to the first box only brings up the second. The host is asked after the second ok,
    // and exactly once.
    EXPECT_TRUE(charges().empty());
    ASSERT_TRUE(tapBox(true));
    EXPECT_EQ(charges(), (std::vector<int>{CFirstChargLayer::kChargePack}));

    // The host's report of success moves the state from 0 to 1, and the offer, which is still
    // open, changes its button at once.
    CPlatformUtil::sharedInstance()->purchaseFinished(CFirstChargLayer::kChargePack, true);
    EXPECT_EQ(archive()->getChargeState(), 1);
    expectOnlyButton(offer, 1);
    // The test archive starts with no diamonds and 2000 gold, and both are unchanged: the charge
    // only unlocks the gift, which the player has to take with the next button.
    EXPECT_EQ(archive()->getDiamond(), 0);
    EXPECT_EQ(archive()->getGold(), 2000);
    EXPECT_EQ(savedArchiveData()["chargeState"], 1);
}

TEST_F(FirstChargeTest, CancellingOrAFailedChargeChangesNothing)
{
    CFirstChargLayer* offer = openOffer();
    ASSERT_NE(offer, nullptr);
    tap(offer->getStateButton(0));
    ASSERT_TRUE(tapBox(false));
    EXPECT_TRUE(charges().empty());

    // This time both boxes are agreed to, so the charge reaches the host and the host turns it
    // down. The state stays 0 and the charge button remains for another try.
    tap(offer->getStateButton(0));
    ASSERT_TRUE(tapBox(true));
    ASSERT_TRUE(tapBox(true));
    CPlatformUtil::sharedInstance()->purchaseFinished(CFirstChargLayer::kChargePack, false);
    EXPECT_EQ(archive()->getChargeState(), 0);
    expectOnlyButton(offer, 0);
}

TEST_F(FirstChargeTest, TheGiftIsGrantedOnceAndSaved)
{
    // State 1 means paid but not yet taken, so the test can start at the gift without going
    // through a charge.
    archive()->setChargeState(1);
    CFirstChargLayer* offer = openOffer();
    ASSERT_NE(offer, nullptr);
    tap(offer->getStateButton(1));

    CArchiveUtil* a = archive();
    EXPECT_EQ(a->getChargeState(), 2);
    EXPECT_EQ(a->getDiamond(), 3);
    // 2000 gold at the start and 5000 from the gift.
    EXPECT_EQ(a->getGold(), 7000);
    EXPECT_EQ(a->getConsumePropCount(CONSUME_LIGHT), 5);
    EXPECT_EQ(a->getConsumePropCount(CONSUME_DECELERATE), 1);
    EXPECT_EQ(a->getConsumePropCount(CONSUME_SPRINT), 1);
    // The gift contains the plain sprint and not this one; the two counts are kept apart.
    EXPECT_EQ(a->getConsumePropCount(CONSUME_DIE_SPRINT), 0);
    EXPECT_EQ(a->getPower(), 12) << "above the full stock";
    expectOnlyButton(offer, 2);
    EXPECT_EQ(boxText(), local("get_charge_reward"));

    const zen::Json saved = savedArchiveData();
    // Checked before the lookups, so that a missing save fails here with a clear message.
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["chargeState"], 2);
    EXPECT_EQ(saved["diamond"], 3);
    EXPECT_EQ(saved["gold"], 7000);
    EXPECT_EQ(saved["power"], 12);
    EXPECT_EQ(saved["consume"]["light"], 5);
    EXPECT_EQ(saved["consume"]["decelerate"], 1);
    EXPECT_EQ(saved["consume"]["sprint"], 1);

    ASSERT_TRUE(tapBox(false));    // the one button of an ok box
    tap(offer->getStateButton(2)); // disabled
    // The direct call goes round the disabled button. The handler itself must therefore look at
    // the state, or a second call would grant the gift again.
    offer->onReward(nullptr);      // and no second gift by any other way
    EXPECT_EQ(a->getDiamond(), 3);
    EXPECT_EQ(a->getGold(), 7000);
    EXPECT_EQ(a->getConsumePropCount(CONSUME_LIGHT), 5);
}

TEST_F(FirstChargeTest, DiamondChangesRefreshTheButtons)
{
    CFirstChargLayer* offer = openOffer();
    ASSERT_NE(offer, nullptr);
    // Setting the state alone tells nobody, so the open offer still shows button 0. The change of
    // diamonds is what makes it read the state again.
    archive()->setChargeState(1);
    expectOnlyButton(offer, 0);
    archive()->addDiamond(1);
    expectOnlyButton(offer, 1);
}

TEST_F(FirstChargeTest, ThePriceChannelShowsTheHostsPriceOnTheChargeButton)
{
    const std::filesystem::path channel = data_ / "channel";
    std::filesystem::create_directories(channel);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before loadChannel reads it.
    std::ofstream(channel / "channel.conf") << R"({"channel": "Huawei"})";
    zen::FileUtils::instance().setAssetRoot(channel.string());
    CPlatformUtil::sharedInstance()->loadChannel();
    // The channel stays in the shared platform object once it is loaded, so the asset root can go
    // back at once; the offer needs the shipped pictures and texts.
    zen::FileUtils::instance().setAssetRoot(ZR_ASSET_DIR);
    ASSERT_EQ(CPlatformUtil::sharedInstance()->getChannelName(), "Huawei");
    host.setPriceDesc(CFirstChargLayer::kChargePack, "$1.99");

    CFirstChargLayer* offer = openOffer();
    // Loads the shipped channel again, because the platform object outlives this test. The offer
    // keeps the look it was created with. This stands before the assertions below, which could
    // leave the test early.
    CPlatformUtil::sharedInstance()->loadChannel();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(pictureOf(offer->getStateButton(0)), "charge_btn_huawe.png");
    ASSERT_NE(offer->getPriceLabel(), nullptr);
    EXPECT_EQ(offer->getPriceLabel()->getString(), CTextFormat::format(local("first_charge_btn"), {"$1.99"}));
    EXPECT_EQ(offer->getPriceLabel()->getFontSize(), 36.f);
    EXPECT_EQ(offer->getPriceLabel()->getColor(), CFirstChargLayer::kPriceColor);
    // As a child of the button the price moves and disappears with it when the state changes.
    EXPECT_EQ(offer->getPriceLabel()->getParent(), offer->getStateButton(0));
}

TEST_F(FirstChargeTest, TheCloseButtonRemovesTheOffer)
{
    // Closing takes the offer off the scene, which may hold the last reference. The RefPtr keeps
    // the object alive for the getParent() check.
    zen::RefPtr<CFirstChargLayer> offer = openOffer();
    ASSERT_TRUE(offer);
    tap(offer->getCloseButton());
    EXPECT_EQ(offer->getParent(), nullptr);
    EXPECT_EQ(effects("sound/touch.ogg"), 1u);
}

} // namespace
