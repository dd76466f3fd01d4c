// The back key on pop-ups: the topmost message box or purchase screen closes as its cancel or
// close button would, and the screen below only sees the key when no such pop-up is up.

#include <string>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "game/menus/CFirstChargLayer.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/menus/CRankListLayer.h"
#include "game/ui/CBackClosable.h"
#include "game/ui/CModalLayer.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/ScreenFixture.h"

using namespace zrtest;

namespace {

/// Records which button handler a box called.
class BoxTarget : public zen::Ref {
public:
    bool init() { return true; }
    void onLeft(zen::Ref*) { pressed += "left;"; }
    void onRight(zen::Ref*) { pressed += "right;"; }
    std::string pressed;
};

class BackKeyTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_TRUE(openScene(SCENE_RANK_LIST));
    }

    /// The back key through the director's keypad dispatcher, as the hosts send it; one frame.
    void backKey()
    {
        zen::Director::getInstance()->getKeypadDispatcher()->keyBackClicked();
        step(1);
        zen::AutoreleasePool::instance().drain();
    }
    std::size_t exitWarnings() const { return host.countCalls("showExitWarning"); }

    /// A shown box of `left` and `right` reporting to `target`.
    static CMsgBox* showBox(MsgButtonType left, MsgButtonType right, BoxTarget* target)
    {
        CMsgBox* box = CMsgBox::create("text", left, right, target, zen::toSelCallFuncO(&BoxTarget::onLeft),
                                       zen::toSelCallFuncO(&BoxTarget::onRight));
        if (box)
            box->show();
        return box;
    }
};

TEST_F(BackKeyTest, AMessageBoxIsClosedByItsDecliningButtonOrALoneOk)
{
    const struct {
        const char* rule;
        MsgButtonType left, right;
        const char* pressed; // "" when the box stays open
    } cases[] = {
        {"cancel on the left", MSG_BTN_CANCEL, MSG_BTN_OK, "left;"},
        {"cancel on the right", MSG_BTN_PURCHASE, MSG_BTN_CANCEL, "right;"},
        {"ignore declines too", MSG_BTN_IGNORE, MSG_BTN_UPDATE, "left;"},
        {"a lone ok acknowledges", MSG_BTN_OK, MSG_BTN_NONE, "left;"},
        {"a lone ok on the right", MSG_BTN_NONE, MSG_BTN_OK, "right;"},
        {"a lone purchase is not chosen for the player", MSG_BTN_PURCHASE, MSG_BTN_NONE, ""},
        {"two choices without a way out stay", MSG_BTN_UNLOCK, MSG_BTN_OK, ""},
        {"a box without buttons stays for its owner", MSG_BTN_NONE, MSG_BTN_NONE, ""},
    };
    for (const auto& c : cases) {
        zen::RefPtr<BoxTarget> target(zen::createObject<BoxTarget>());
        zen::RefPtr<CMsgBox> box(showBox(c.left, c.right, target.get()));
        ASSERT_NE(box, nullptr) << c.rule;
        backKey();
        EXPECT_EQ(target->pressed, c.pressed) << c.rule;
        EXPECT_EQ(box->getParent() == nullptr, std::string(c.pressed) != "") << c.rule;
        // The box took the key either way: the hub did not ask to quit.
        EXPECT_EQ(exitWarnings(), 0u) << c.rule;
        box->removeFromParent();
    }
}

TEST_F(BackKeyTest, StackedPopUpsCloseTopFirstAndThenTheScreenHasTheKey)
{
    CPurchaseLayer::show(SALE_GOLD, false);
    step(1);
    CPurchaseLayer::show(SALE_POWER, true); // the "gear_err" box over the gold screen
    step(1);
    ASSERT_NE(shownBox(), nullptr);
    const std::size_t touches = effects("sound/touch.ogg");

    backKey(); // the box's cancel: no power screen opens
    EXPECT_EQ(shownBox(), nullptr);
    ASSERT_EQ(layersOf<CPurchaseLayer>().size(), 1u);
    EXPECT_EQ(layersOf<CPurchaseLayer>()[0]->getSaleType(), SALE_GOLD);

    backKey(); // the screen's close button, with its sound
    EXPECT_TRUE(layersOf<CPurchaseLayer>().empty());
    EXPECT_FALSE(CPurchaseLayer::isShowed());
    EXPECT_EQ(effects("sound/touch.ogg"), touches + 1);
    EXPECT_EQ(exitWarnings(), 0u);

    backKey(); // nothing left on top: the hub's own back key
    EXPECT_EQ(exitWarnings(), 1u);
    EXPECT_EQ(runningTag(), SCENE_RANK_LIST);
}

TEST_F(BackKeyTest, TheFirstChargeOfferClosesAndTheScreenStays)
{
    CFirstChargLayer* offer = CFirstChargLayer::create();
    ASSERT_NE(offer, nullptr);
    offer->addToTop();
    step(1);
    backKey();
    EXPECT_TRUE(layersOf<CFirstChargLayer>().empty());
    EXPECT_EQ(topmost<CFirstChargLayer>(), nullptr);
    EXPECT_EQ(exitWarnings(), 0u);
}

TEST_F(BackKeyTest, APopUpThatIsNotClosableOnTopLeavesTheKeyToTheScreen)
{
    CPurchaseLayer::show(SALE_GOLD, false);
    step(1);
    // A bare modal layer blocking input over the purchase screen (as during a transition).
    CModalLayer* blocker = CModalLayer::create();
    ASSERT_NE(blocker, nullptr);
    zen::Director::getInstance()->getRunningScene()->addChild(blocker, CModalLayer::kTopZOrder);
    backKey();
    EXPECT_EQ(layersOf<CPurchaseLayer>().size(), 1u);
    EXPECT_EQ(exitWarnings(), 1u);

    // Hidden, the blocker is no pop-up any more: the purchase screen is on top again.
    blocker->setVisible(false);
    backKey();
    EXPECT_TRUE(layersOf<CPurchaseLayer>().empty());
    EXPECT_EQ(exitWarnings(), 1u);
}

TEST_F(BackKeyTest, OnAScreenWithABackStackTheBoxClosesInsteadOfGoingBack)
{
    ASSERT_TRUE(openScene(SCENE_GAME_SHOP, true));
    CPurchaseLayer::show(SALE_DIAMOND, true);
    step(1);
    ASSERT_NE(shownBox(), nullptr);
    backKey();
    stepFor(1.f);
    EXPECT_EQ(shownBox(), nullptr);
    EXPECT_EQ(runningTag(), SCENE_GAME_SHOP);

    backKey();
    EXPECT_NE(waitFor<CRankListLayer>(SCENE_RANK_LIST), nullptr);
}

} // namespace
