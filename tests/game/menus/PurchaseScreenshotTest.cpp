// The purchase screens' confirmation boxes drawn off-screen, as a player reads them: every line
// of the text inside the box's panel. The pictures stay in the build tree (screenshots/).

#include <string>

#include <gtest/gtest.h>

#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/PurchaseFixture.h"
#include "tests/support/ScreenshotFixture.h"

using namespace zrtest;

namespace {

class PurchaseScreenshotTest : public ScreenshotFixture<PurchaseTestBase> {
protected:
    /// The box on screen keeps its text inside its panel, and the picture shows it.
    void expectTextInsidePanel(const std::string& shot)
    {
        CMsgBox* box = shownBox();
        ASSERT_NE(box, nullptr) << shot;
        step(2);
        shoot(shot.c_str());
        const zen::Rect panel = box->getBackground()->boundingBox();
        const zen::Rect words = box->getLabel()->boundingBox();
        EXPECT_GE(words.getMinX(), panel.getMinX()) << shot;
        EXPECT_LE(words.getMaxX(), panel.getMaxX()) << shot;
    }
};

TEST_F(PurchaseScreenshotTest, TheDiamondChargeBoxesKeepTheirTextInside)
{
    CPurchaseLayer* screen = openScreen(SALE_DIAMOND);
    ASSERT_NE(screen, nullptr);
    press(screen->getItemButton(5));
    expectTextInsidePanel("purchase_confirm");
    press(shownBox()->getRightButton());
    expectTextInsidePanel("purchase_confirm_again");
}

TEST_F(PurchaseScreenshotTest, TheGoldBoxKeepsItsTextInside)
{
    setDiamond(100);
    CPurchaseLayer* screen = openScreen(SALE_GOLD);
    ASSERT_NE(screen, nullptr);
    press(screen->getItemButton(5));
    expectTextInsidePanel("purchase_gold_confirm");
}

TEST_F(PurchaseScreenshotTest, TheFirstChargeTipStaysInsideItsPanel)
{
    CFirstChargLayer* offer = CFirstChargLayer::create();
    ASSERT_NE(offer, nullptr);
    offer->addToTop();
    step(2);
    shoot("first_charge");
    zen::LabelTrueType* tip = offer->getTipLabel();
    ASSERT_NE(tip, nullptr);
    const zen::Size panel = tip->getParent()->getContentSize();
    const zen::Rect words = tip->boundingBox();
    EXPECT_GE(words.getMinX(), 0.f);
    EXPECT_LE(words.getMaxX(), panel.width);
    EXPECT_GE(words.getMinY(), 0.f);
    EXPECT_LE(words.getMaxY(), panel.height);
}

} // namespace
