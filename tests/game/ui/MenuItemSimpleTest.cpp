// The game's button: one picture, grey while pressed or disabled.

#include <functional>

#include "engine/scene/Menu.h"
#include "engine/scene/SpriteFrame.h"
#include "game/ui/CMenuItemSimple.h"
#include "tests/support/UiFixture.h"

using namespace zrtest;

namespace {

// Builds buttons through five factories, checks what they are made of, then presses them with
// simulated touches or direct calls. SetUp writes an 80 by 30 picture and registers a 40 by 20
// frame of it, so a button's size shows which source it was built from. Tests that send touches go
// through buttonInMenu, because a touch reaches a button by way of its menu; the others leave the
// button without a parent. Presses are read from probe.first, which collects the senders given to
// kFirst.
const zen::Color3B kWhite{255, 255, 255};
const zen::Color3B kGrey{166, 166, 166};

class MenuItemSimpleTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        writePicture("ui/button.png", 80, 30);
        texture = zen::TextureCache::instance().addImage("ui/button.png");
        // A fatal failure here keeps the test body from running, so the tests may use the texture
        // without checking it.
        ASSERT_NE(texture, nullptr);
        // The frame covers only part of the picture and differs from it in both width and height,
        // so a button that ignored the frame would measure 80 by 30 and fail.
        zen::SpriteFrameCache::instance().addSpriteFrame(
            zen::SpriteFrame::create(texture, zen::Rect(0.f, 0.f, 40.f, 20.f)), "btn_small.png");
    }

    /// A button in a menu on the main layer.
    CMenuItemSimple* buttonInMenu()
    {
        CMenuItemSimple* item = CMenuItemSimple::createWithImage("ui/button.png", &probe, kFirst);
        mainLayer->addChild(zen::Menu::createWithItem(item));
        return item;
    }

    zen::Texture2D* texture = nullptr;
    // Handed to the buttons as a bare address, so it is a fixture member and outlives the test
    // body.
    HandlerProbe probe;
};

// Runs the same checks on each way of making a button. The items stay outside any menu, so the
// handler is reached by calling activate directly.
TEST_F(MenuItemSimpleTest, EveryFactoryMakesAWhiteButtonOfItsPicture)
{
    struct Case {
        const char* what;
        // A std::function rather than a plain function pointer, because the texture case captures
        // the fixture.
        std::function<CMenuItemSimple*(zen::Ref*, zen::SelCallFuncO)> make;
        zen::Size size;
    };
    const Case cases[] = {
        {"image file",
         [](zen::Ref* t, zen::SelCallFuncO h) { return CMenuItemSimple::createWithImage("ui/button.png", t, h); },
         {80.f, 30.f}},
        {"frame name",
         [](zen::Ref* t, zen::SelCallFuncO h) {
             return CMenuItemSimple::createWithSpriteFrameName("btn_small.png", t, h);
         },
         {40.f, 20.f}},
        {"frame",
         [](zen::Ref* t, zen::SelCallFuncO h) {
             // The frame is looked up when the case runs and relies on SetUp having registered it
             // under this name.
             return CMenuItemSimple::createWithSpriteFrame(
                 zen::SpriteFrameCache::instance().getSpriteFrame("btn_small.png"), t, h);
         },
         {40.f, 20.f}},
        {"texture",
         [this](zen::Ref* t, zen::SelCallFuncO h) { return CMenuItemSimple::createWithTexture(texture, t, h); },
         {80.f, 30.f}},
        {"sprite",
         [](zen::Ref* t, zen::SelCallFuncO h) {
             return CMenuItemSimple::createWithSprite(zen::Sprite::create("ui/button.png"), t, h);
         },
         {80.f, 30.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMenuItemSimple* item = c.make(&probe, kFirst);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getContentSize(), c.size);
        EXPECT_EQ(item->getColor(), kWhite);
        EXPECT_EQ(item->getItemType(), SIMPLE_ITEM_TINT);
        EXPECT_EQ(item->getTarget(), &probe);
        zen::Sprite* picture = item->getNormalImage();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getParent(), item);
        // The picture is the only child; a second one would mean a factory left something extra on
        // the item.
        EXPECT_EQ(item->getChildrenCount(), 1u);
        // With anchor and position both at zero, the picture's corner lies on the item's corner,
        // so the item's content size covers just what is drawn.
        EXPECT_EQ(picture->getAnchorPoint(), zen::Vec2(0.f, 0.f));
        EXPECT_EQ(picture->getPosition(), zen::Vec2(0.f, 0.f));
        item->activate();
        // Must be fatal, since the next line reads the first element.
        ASSERT_EQ(probe.first.size(), 1u);
        EXPECT_EQ(probe.first[0], item);
        // The probe is shared by all the cases; without this the second case would find two calls
        // instead of one.
        probe.first.clear();
    }
}

// A null result is how a factory reports a missing file, an unknown frame name or a null source,
// so callers have to check for it.
TEST_F(MenuItemSimpleTest, FactoriesGiveNullWhenThePictureCannotBeMade)
{
    EXPECT_EQ(CMenuItemSimple::createWithImage("ui/missing.png", &probe, kFirst), nullptr);
    EXPECT_EQ(CMenuItemSimple::createWithSpriteFrameName("missing.png", &probe, kFirst), nullptr);
    EXPECT_EQ(CMenuItemSimple::createWithSpriteFrame(nullptr, &probe, kFirst), nullptr);
    EXPECT_EQ(CMenuItemSimple::createWithTexture(nullptr, &probe, kFirst), nullptr);
    EXPECT_EQ(CMenuItemSimple::createWithSprite(nullptr, &probe, kFirst), nullptr);
}

TEST_F(MenuItemSimpleTest, PressTintsTheButtonAndItsPictureGreyAndReleaseRestoresThem)
{
    CMenuItemSimple* item = buttonInMenu();
    const zen::Vec2 on = centreOf(item);
    touches()->touchBegan(1, on);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->getColor(), kGrey);
    // The item's own colour and the colour its child is drawn with are separate values; the
    // picture must follow the item.
    EXPECT_EQ(item->getNormalImage()->getDisplayedColor(), kGrey);

    // The button is 30 high, so 300 above its centre is far outside.
    touches()->touchMoved(1, on + zen::Vec2{0.f, 300.f});
    EXPECT_EQ(item->getColor(), kWhite) << "sliding off the button releases it";
    // Coming back takes up the same press again, so the release below counts as one click.
    touches()->touchMoved(1, on);
    touches()->touchEnded(1, on);
    EXPECT_EQ(item->getColor(), kWhite);
    EXPECT_EQ(item->getNormalImage()->getDisplayedColor(), kWhite);
    EXPECT_EQ(probe.first.size(), 1u);
}

TEST_F(MenuItemSimpleTest, DisabledButtonStaysGreyAndSilentUntilEnabled)
{
    CMenuItemSimple* item = buttonInMenu();
    item->setEnabled(false);
    EXPECT_EQ(item->getColor(), kGrey);
    tap(centreOf(item));
    EXPECT_EQ(item->getColor(), kGrey);
    EXPECT_TRUE(probe.first.empty());
    // Calls the item directly, past the menu, to show that the item itself refuses while disabled.
    item->activate();
    EXPECT_TRUE(probe.first.empty());

    item->setEnabled(true);
    EXPECT_EQ(item->getColor(), kWhite);
    tap(centreOf(item));
    EXPECT_EQ(probe.first.size(), 1u);
}

TEST_F(MenuItemSimpleTest, ButtonDisabledWhilePressedStaysGreyWhenReleased)
{
    CMenuItemSimple* item = buttonInMenu();
    const zen::Vec2 on = centreOf(item);
    touches()->touchBegan(1, on);
    // Releasing normally turns the button white again; here the disabled state has to win over the
    // release, and the handler stays uncalled.
    item->setEnabled(false);
    touches()->touchEnded(1, on);
    EXPECT_EQ(item->getColor(), kGrey);
    EXPECT_TRUE(probe.first.empty());
}

TEST_F(MenuItemSimpleTest, ColourAndOpacityCascadeToThePicture)
{
    CMenuItemSimple* item = CMenuItemSimple::createWithImage("ui/button.png", &probe, kFirst);
    item->setOpacity(100);
    item->setColor(zen::Color3B{255, 0, 0});
    // The values were set on the item, so they are read from the picture as displayed ones, which
    // include what the parent passes down.
    EXPECT_EQ(item->getNormalImage()->getDisplayedOpacity(), 100);
    EXPECT_EQ(item->getNormalImage()->getDisplayedColor(), zen::Color3B(255, 0, 0));
}

TEST_F(MenuItemSimpleTest, ReplacingThePictureSwapsTheChildAndTheSize)
{
    CMenuItemSimple* item = CMenuItemSimple::createWithImage("ui/button.png", &probe, kFirst);
    zen::Sprite* old = item->getNormalImage();
    // The test needs its own reference, because the item lets go of the old picture when it is
    // replaced and the pointer is read afterwards. The release at the end pairs with it.
    old->retain();
    zen::Sprite* next = zen::Sprite::createWithSpriteFrameName("btn_small.png");
    // Anchor and position start out wrong on purpose, so the checks below prove that
    // setNormalImage resets both to zero.
    next->setAnchorPoint(zen::Vec2{0.5f, 0.5f});
    next->setPosition(zen::Vec2{9.f, 9.f});
    item->setNormalImage(next);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(next->getParent(), item);
    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(next->getAnchorPoint(), zen::Vec2(0.f, 0.f));
    EXPECT_EQ(next->getPosition(), zen::Vec2(0.f, 0.f));
    EXPECT_EQ(item->getContentSize(), zen::Size(40.f, 20.f));

    // Null is allowed and leaves an item with no child and an empty size.
    item->setNormalImage(nullptr);
    EXPECT_EQ(item->getNormalImage(), nullptr);
    EXPECT_EQ(item->getChildrenCount(), 0u);
    EXPECT_EQ(item->getContentSize(), zen::Size());
    old->release();
}

} // namespace
