// Picture and label menu items: which picture shows in which state, and how they are made.
#include "tests/support/TouchSceneFixture.h"

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace zrtest;

namespace zen {
namespace {

// Both paths hang off the fixture root macro. kMenu ends in a slash, so the tests append a bare
// file name to it.
const std::string kMenu = std::string(ZR_TEST_FIXTURES) + "/widgets/menu/";
const std::string kSheet = std::string(ZR_TEST_FIXTURES) + "/widgets/skeleton/Glow0.plist";

// Callback target for the items. It derives from Ref because the item callback takes its target
// and sender as Ref, and it ignores who sent the press.
class PressCounter : public Ref {
public:
    int count = 0;
    void onPress(Ref*) { ++count; }
};

// Walks the three picture slots, skips the null ones and returns the visible one. Two visible
// pictures record a failure but do not stop the loop, so the last one found is returned. With none
// visible the result is null, which the caller's comparison then catches.
Node* shown(MenuItemSprite* item)
{
    Node* visible = nullptr;
    for (Node* n : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()}) {
        if (n && n->isVisible()) {
            EXPECT_EQ(visible, nullptr) << "exactly one picture is visible";
            visible = n;
        }
    }
    return visible;
}

class MenuItemTest : public zrtest::SceneFixture {};

TEST_F(MenuItemTest, EachStateShowsItsPicture)
{
    Sprite* normal = Sprite::create(kMenu + "normal.png");
    Sprite* pressed = Sprite::create(kMenu + "pressed.png");
    Sprite* disabled = Sprite::create(kMenu + "disabled.png");
    // Stops the test if a fixture picture failed to load, since the lines below dereference these
    // pointers.
    ASSERT_TRUE(normal && pressed && disabled);
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, disabled, nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    // The item takes its size from the normal picture, which is 40 × 20.
    EXPECT_EQ(item->getContentSize(), Size(40.f, 20.f));
    // With anchor and position both at zero, the picture's lower left corner lies on the item's
    // own origin, so picture and touch area cover the same rectangle.
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(normal->getPosition(), Vec2());

    EXPECT_EQ(shown(item), normal);
    item->select();
    EXPECT_EQ(shown(item), pressed);
    item->unselect();
    EXPECT_EQ(shown(item), normal);
    item->setEnabled(false);
    EXPECT_EQ(shown(item), disabled);
    // Selecting a disabled item is remembered but not shown. That is why enabling it again below
    // brings up the pressed picture and not the normal one.
    item->select();
    EXPECT_EQ(shown(item), disabled) << "a disabled item keeps its disabled picture";
    item->setEnabled(true);
    EXPECT_EQ(shown(item), pressed);
}

TEST_F(MenuItemTest, MissingPicturesFallBackToTheNormalOne)
{
    Sprite* normal = Sprite::create(kMenu + "normal.png");
    MenuItemSprite* item = MenuItemSprite::create(normal, nullptr, nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    item->select();
    EXPECT_EQ(shown(item), normal);
    // The item is still selected here, so this checks the fallback for an item that is selected
    // and disabled at once.
    item->setEnabled(false);
    EXPECT_EQ(shown(item), normal);
}

TEST_F(MenuItemTest, NoNormalPictureNoItem)
{
    // The capture has to exist before the call, because the refusal must both return null and
    // write at least one log line.
    zrtest::LogCapture log;
    EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(MenuItemTest, ReplacingTheNormalPictureResizesTheItem)
{
    MenuItemSprite* item = MenuItemSprite::create(Sprite::create(kMenu + "normal.png"), nullptr, nullptr, nullptr);
    Sprite* bigger = Sprite::create(kMenu + "normal.png");
    // The same 40 × 20 file is loaded twice, so the size is overwritten by hand. An item that
    // ignored the replacement would still report 40 × 20.
    bigger->setContentSize(Size{80.f, 30.f});
    item->setNormalImage(bigger);
    EXPECT_EQ(item->getContentSize(), Size(80.f, 30.f));
    // Pictures are children of the item, so a count of one means that the new picture went in and
    // the old one came out.
    EXPECT_EQ(item->getChildrenCount(), 1u) << "the old picture is removed";
}

TEST_F(MenuItemTest, ImageItemsFromFilesAndFrames)
{
    // An empty name means "no such picture" and leaves that slot null. A name that is given but
    // cannot be read makes creation fail instead, as a later test checks.
    MenuItemImage* fromFiles = MenuItemImage::create(kMenu + "normal.png", kMenu + "pressed.png", "", nullptr, nullptr);
    ASSERT_NE(fromFiles, nullptr);
    EXPECT_NE(fromFiles->getSelectedImage(), nullptr);
    EXPECT_EQ(fromFiles->getDisabledImage(), nullptr);
    EXPECT_EQ(fromFiles->getContentSize(), Size(40.f, 20.f));

    // Frame names are looked up in the shared cache, so the sheet must be loaded before the item
    // is made. The cache is a singleton that outlives this test, hence the removal at the end.
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet));
    MenuItemImage* fromFrames = MenuItemImage::createWithFrameNames("ring.png", "ring2.png", "core.png", nullptr,
                                                                    nullptr);
    ASSERT_NE(fromFrames, nullptr);
    EXPECT_EQ(fromFrames->getContentSize(), Size(16.f, 16.f));
    EXPECT_NE(fromFrames->getDisabledImage(), nullptr);
    SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheet);
}

TEST_F(MenuItemTest, ANamedPictureThatCannotBeReadFailsTheItem)
{
    zrtest::LogCapture log;
    // A good normal picture does not rescue the item: the unreadable pressed picture alone makes
    // the result null.
    EXPECT_EQ(MenuItemImage::create(kMenu + "normal.png", kMenu + "nope.png", "", nullptr, nullptr), nullptr);
    EXPECT_EQ(MenuItemImage::create(kMenu + "nope.png", "", "", nullptr, nullptr), nullptr);
    EXPECT_EQ(MenuItemImage::createWithFrameNames("no_such_frame.png", "", "", nullptr, nullptr), nullptr);
}

TEST_F(MenuItemTest, PictureItemsWorkInAMenu)
{
    PressCounter presses;
    MenuItemImage* item = MenuItemImage::create(kMenu + "normal.png", kMenu + "pressed.png", kMenu + "disabled.png",
                                                &presses, &PressCounter::onPress);
    ASSERT_NE(item, nullptr);
    item->setPosition(Vec2{50.f, 50.f}); // covers 30..70 × 40..60
    Menu* menu = Menu::createWithItem(item);
    // A new menu sits at the window centre. Moving it to the origin makes item positions equal to
    // touch positions.
    menu->setPosition(Vec2{});
    scene->addChild(menu);

    // One unit inside the upper right corner at (70, 60), so the hit area must reach almost to its
    // full extent.
    began({69.f, 59.f});
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    ended({69.f, 59.f});
    EXPECT_EQ(presses.count, 1);
    EXPECT_TRUE(item->getNormalImage()->isVisible());

    // One unit past the right edge at 70. The count has to stay at the 1 left by the first press.
    tap({71.f, 50.f});
    EXPECT_EQ(presses.count, 1);
}

TEST_F(MenuItemTest, LabelItemGreysWhileDisabledAndRestoresItsColour)
{
    // A plain node is enough here, since the item only needs something with a size and a colour.
    Node* label = Node::create();
    label->setContentSize(Size{120.f, 30.f});
    label->setColor(Color3B{10, 200, 30});
    MenuItemLabel* item = MenuItemLabel::create(label, nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(120.f, 30.f));
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), Color3B(126, 126, 126));
    // Changing the disabled colour while the item is disabled recolours the label at once, without
    // another call to setEnabled.
    item->setDisabledColor(Color3B{1, 2, 3});
    EXPECT_EQ(label->getColor(), Color3B(1, 2, 3));
    // The label must return to (10, 200, 30), so the item has to keep the colour from before
    // disabling and must not mistake either disabled colour for it.
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B(10, 200, 30));
    EXPECT_EQ(MenuItemLabel::create(nullptr, nullptr, nullptr), nullptr);
}

/// The game's buttons tint themselves grey while pressed or disabled by overriding the hooks.
class TintingItem : public MenuItemSprite {
public:
    // The new object starts with one reference, which autorelease hands to the pool, so callers
    // must not release the result. Colour cascading is switched on because setColor on the item
    // would otherwise leave the picture child untinted.
    static TintingItem* create(Node* picture)
    {
        auto* t = new TintingItem();
        t->initWithImages(picture, nullptr, nullptr, nullptr, nullptr);
        t->setCascadeColorEnabled(true);
        t->autorelease();
        return t;
    }
    // Sets the tint and then calls the base method, which still has to run to record the selection
    // and choose the picture.
    void select() override
    {
        setColor(Color3B{166, 166, 166});
        MenuItemSprite::select();
    }
    void unselect() override
    {
        setColor(Color3B{255, 255, 255});
        MenuItemSprite::unselect();
    }
};

TEST_F(MenuItemTest, SubclassesSeeThePressAndReleaseOfTheMenu)
{
    TintingItem* item = TintingItem::create(Sprite::create(kMenu + "normal.png"));
    item->setPosition(Vec2{50.f, 50.f});
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(Vec2{});
    scene->addChild(menu);
    began({50.f, 50.f});
    EXPECT_EQ(item->getColor(), Color3B(166, 166, 166));
    // The picture's displayed colour changes through the cascade from the item; nothing sets a
    // colour on the picture itself.
    EXPECT_EQ(item->getNormalImage()->getDisplayedColor(), Color3B(166, 166, 166));
    // Sliding off runs unselect while the finger is still down, and sliding back runs select
    // again, so the tint follows the finger and not just the start and end of the touch.
    moved({200.f, 200.f});
    EXPECT_EQ(item->getColor(), Color3B(255, 255, 255));
    moved({50.f, 50.f});
    EXPECT_EQ(item->getColor(), Color3B(166, 166, 166));
    ended({50.f, 50.f});
    EXPECT_EQ(item->getColor(), Color3B(255, 255, 255));
}

} // namespace
} // namespace zen
