// The hero screens drawn off-screen at 640 x 960 as a player sees them: the selection with a
// locked and an unlocked hero, the upgrade panel, its confirmation box, the attribute page, the
// attribute descriptions and the blessing page. The pictures are kept in the build tree
// (screenshots/) for a look; the checks read a few pixels that must show what the screen means.

#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CAttribute.h"
#include "game/menus/CAttributeDescribe.h"
#include "game/menus/CIntensify.h"
#include "game/menus/CSelectActor.h"
#include "game/menus/IntensifyMsgBox.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/Pixels.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ScreenshotFixture.h"

namespace {

// Both tests drive live screens with taps, let some frames pass so that the tapped change is
// drawn, and then keep the frame as an image. Colours are read from that image at a point given as
// fractions of a node's box, so a check follows the node if the layout moves. Each test ends by
// requiring an empty log.
class HeroScreensPictureTest : public zrtest::ScreenshotFixture<zrtest::ScreenFixture> {};

TEST_F(HeroScreensPictureTest, TheSelectionShowsALockedHeroGreyAndTheBoughtHeroInFullColour)
{
    // The balance has to cover the hero's price, or confirming the purchase below would lead to
    // the shortage warning instead of an unlocked hero.
    setDiamond(60);
    ASSERT_TRUE(openScene(SCENE_SELECT_ACTOR));
    auto* select = mainLayerAs<CSelectActor>();
    ASSERT_NE(select, nullptr);
    step(40);
    shoot("select_actor_main_hero");
    tapNode(select->getRightArrow());
    step(50);
    const zen::Image locked = shoot("select_actor_locked_hero");
    const zen::Color4B lockedBuy = pixelIn(locked, select->getBuyButton(), 0.15f, 0.5f);
    // A margin between two channels rules out grey and white, where red and blue are equal: red
    // 200 with blue 130 passes, 200 with 150 does not.
    EXPECT_GT(lockedBuy.r, lockedBuy.b + 60) << "the orange buy button";

    tapNode(select->getBuyButton());
    step();
    ASSERT_NE(shownBox(), nullptr);
    tapNode(shownBox()->getRightButton());
    step(5);
    const zen::Image bought = shoot("select_actor_unlocked_hero");
    // The same picture point is darker while the hero is locked.
    const zen::Color4B greyHero = pixelIn(locked, select->getHeroPicture(), 0.5f, 0.55f);
    const zen::Color4B whiteHero = pixelIn(bought, select->getHeroPicture(), 0.5f, 0.55f);
    // The locked hero must be below 80 % of the bought one's brightness: 100 against 130 passes
    // (1000 < 1040), 100 against 125 fails (1000 < 1000).
    EXPECT_LT(brightness(greyHero) * 10, brightness(whiteHero) * 8)
        << testing::PrintToString(greyHero) << " vs " << testing::PrintToString(whiteHero);
    EXPECT_TRUE(greenish(pixelIn(bought, select->getSelectButton(), 0.1f, 0.5f)));
    // The message is streamed only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(HeroScreensPictureTest, TheUpgradePanelItsBoxTheAttributePagesAndTheBlessingPage)
{
    runScreen(CSelectActor::create());
    step(40);
    CIntensify* panel = CIntensify::create(CIntensify::INTENSIFY_UPGRADE);
    ASSERT_NE(panel, nullptr);
    panel->show();
    step(2);
    const zen::Image upgrades = shoot("intensify_panel");
    EXPECT_TRUE(reddish(pixelIn(upgrades, panel->getCloseButton(), 0.2f, 0.5f)));

    tapNode(panel->getSlotItem(0));
    step(2);
    ASSERT_NE(panel->getMsgBox(), nullptr);
    const zen::Image box = shoot("intensify_confirm_box");
    EXPECT_TRUE(greenish(pixelIn(box, panel->getMsgBox()->getYesButton(), 0.12f, 0.5f)));
    EXPECT_TRUE(reddish(pixelIn(box, panel->getMsgBox()->getNoButton(), 0.12f, 0.5f)));
    // Declining leaves the upgrade unbought and clears the box before the next slot is tapped.
    tapNode(panel->getMsgBox()->getNoButton());
    step();

    tapNode(panel->getSlotItem(CIntensify::kAttributeSlot));
    step(2);
    CAttribute* attribute = topmost<CAttribute>();
    ASSERT_NE(attribute, nullptr);
    const zen::Image change = shoot("attribute_change");
    // Fire and water are read at the same relative point with opposite channel tests, so swapped
    // or uncoloured pictures fail.
    const zen::Color4B fire = pixelIn(change, attribute->getChoiceButton(0), 0.5f, 0.9f);
    const zen::Color4B water = pixelIn(change, attribute->getChoiceButton(1), 0.5f, 0.9f);
    EXPECT_GT(fire.r, fire.b + 60);
    EXPECT_GT(water.b, water.r + 60);

    tapNode(attribute->getDescribeButton());
    step(2);
    CAttributeDescribe* describe = topmost<CAttributeDescribe>();
    ASSERT_NE(describe, nullptr);
    const zen::Image pictures = shoot("attribute_describe");
    EXPECT_TRUE(reddish(pixelIn(pictures, describe->getCloseButton(), 0.2f, 0.5f)));
    // The pages were opened one over another, so they are closed from the topmost down.
    tapNode(describe->getCloseButton());
    tapNode(attribute->getCloseButton());
    tapNode(panel->getCloseButton());
    step();

    // The same class serves as the blessing page; the mode passed to create() selects it.
    CIntensify* blessings = CIntensify::create(CIntensify::INTENSIFY_BLESS);
    ASSERT_NE(blessings, nullptr);
    blessings->show();
    step(2);
    const zen::Image bless = shoot("blessing_page");
    EXPECT_TRUE(reddish(pixelIn(bless, blessings->getCloseButton(), 0.2f, 0.5f)));
    EXPECT_TRUE(logs.empty()) << logs.front();
}

} // namespace
