// Menus: which item a finger presses, when it activates, and who gets the touch.
#include "tests/support/TouchSceneFixture.h"

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

namespace zen {
namespace {

using zrtest::RecordingLayer;

// Keeps the senders in order of arrival, so a test can check how often a press was reported as
// well as which item reported it. The pointers are only compared, never followed.
class Presses : public Ref {
public:
    std::vector<Ref*> senders;
    void onPress(Ref* sender) { senders.push_back(sender); }
};

/// Removes the menu it is given from the scene when pressed.
class Remover : public Ref {
public:
    Node* victim = nullptr;
    int calls = 0;
    void onPress(Ref*)
    {
        // Counting comes first, so the call is on record before the removal changes the scene.
        ++calls;
        victim->removeFromParent();
    }
};

// Puts a menu with two items into the running scene. menu, a and b are plain pointers that rely on
// the scene tree to keep the objects alive, so a test that detaches one and goes on using it must
// hold a RefPtr.
class MenuTest : public zrtest::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        menu = Menu::create();
        ASSERT_NE(menu, nullptr);
        // At the origin, item positions and touch positions are the same numbers.
        menu->setPosition(Vec2{});
        // Two 100 × 50 items centred at (100, 100) and (300, 100).
        a = makeItem({100.f, 100.f});
        b = makeItem({300.f, 100.f});
        scene->addChild(menu);
    }
    // Builds a 100 × 50 item that reports to the shared presses object and is already in the menu.
    // Tests can call it again for further items.
    MenuItem* makeItem(const Vec2& at)
    {
        MenuItem* item = MenuItem::create(&presses, &Presses::onPress);
        item->setContentSize(Size{100.f, 50.f});
        item->setPosition(at);
        menu->addChild(item);
        return item;
    }

    Presses presses;
    Menu* menu = nullptr;
    MenuItem* a = nullptr;
    MenuItem* b = nullptr;
};

TEST_F(MenuTest, ATapActivatesTheItemOnceWithItselfAsSender)
{
    began({100.f, 100.f});
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(presses.senders.empty()) << "nothing happens before the finger is lifted";
    ended({100.f, 100.f});
    EXPECT_FALSE(a->isSelected());
    ASSERT_EQ(presses.senders.size(), 1u);
    EXPECT_EQ(presses.senders[0], a);
}

// Every row starts with a press on a, which covers 50..150 × 75..125; b covers 250..350 × 75..125.
// The rows then differ in how the finger travels and how the touch finishes.
TEST_F(MenuTest, TouchPathsDecideSelectionAndActivation)
{
    struct Step {
        char kind; // m move, e end, c cancel
        Vec2 at;
    };
    struct Case {
        const char* what;
        std::vector<Step> path;
        // Read with the same index as path, so it needs one entry for each step.
        std::vector<MenuItem*> selectedAfterEachStep; // null: none
        std::vector<MenuItem*> activated;
    };
    // In the row without a move, a is still selected when the finger lifts at (100, 300), yet
    // nothing may activate. The menu therefore has to look at the release point and not only at
    // the current selection. The point (149, 124) in the row above it lies just inside a's corner
    // at (150, 125).
    std::vector<Case> cases = {
        {"moved off then released outside", {{'m', {100.f, 200.f}}, {'e', {100.f, 200.f}}}, {nullptr, nullptr}, {}},
        {"moved off and back, released inside",
         {{'m', {100.f, 200.f}}, {'m', {120.f, 110.f}}, {'e', {120.f, 110.f}}},
         {nullptr, a, nullptr},
         {a}},
        {"slid onto the other item", {{'m', {300.f, 100.f}}, {'e', {300.f, 100.f}}}, {b, nullptr}, {b}},
        {"moved within the item", {{'m', {140.f, 120.f}}, {'e', {149.f, 124.f}}}, {a, nullptr}, {a}},
        {"lifted elsewhere without a move", {{'e', {100.f, 300.f}}}, {nullptr}, {}},
        {"cancelled over the item", {{'c', {100.f, 100.f}}}, {nullptr}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture, so earlier presses must be cleared. Each path also has to
        // finish with an end or a cancel, or the menu would still be tracking when the next row
        // begins.
        presses.senders.clear();
        began({100.f, 100.f});
        ASSERT_TRUE(a->isSelected());
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            const Step& s = c.path[i];
            if (s.kind == 'm')
                moved(s.at);
            else if (s.kind == 'e')
                ended(s.at);
            else
                cancelled(s.at);
            // A null entry makes both comparisons below false, so neither item may be selected.
            // The menu's pointer and the items' own flags are checked separately because they must
            // agree.
            EXPECT_EQ(menu->getSelectedItem(), c.selectedAfterEachStep[i]) << "after step " << i;
            EXPECT_EQ(a->isSelected(), c.selectedAfterEachStep[i] == a) << "after step " << i;
            EXPECT_EQ(b->isSelected(), c.selectedAfterEachStep[i] == b) << "after step " << i;
        }
        // Copied into a vector of Ref pointers, because vectors with different element types
        // cannot be compared.
        std::vector<Ref*> expected(c.activated.begin(), c.activated.end());
        EXPECT_EQ(presses.senders, expected);
        EXPECT_FALSE(menu->isTrackingTouch());
    }
}

TEST_F(MenuTest, OnlyEnabledVisibleItemsOnAShownMenuClaimTouches)
{
    // This layer has priority 0 and is served after the menu at −128. Its count shows whether the
    // menu let a touch pass.
    RecordingLayer* below = RecordingLayer::create(0, false, true);
    scene->addChild(below);

    struct Case {
        const char* what;
        // Each row changes the shared scene and must put it back in undo, or the next row would
        // pass or fail for the wrong reason.
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    Node* holder = Node::create();
    std::vector<Case> cases = {
        {"outside every item", [] {}, [] {}},
        {"disabled item", [&] { a->setEnabled(false); }, [&] { a->setEnabled(true); }},
        {"hidden item", [&] { a->setVisible(false); }, [&] { a->setVisible(true); }},
        {"hidden menu", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
        {"hidden ancestor",
         [&] {
             // Removal drops the parent's reference, so this one keeps the menu alive until its
             // new parent takes it.
             RefPtr<Menu> keep(menu);
             menu->removeFromParent();
             scene->addChild(holder);
             holder->addChild(menu);
             // Only the holder is hidden. The menu's own visible flag stays true, so the menu must
             // take its ancestors into account.
             holder->setVisible(false);
         },
         [&] {
             RefPtr<Menu> keep(menu);
             menu->removeFromParent();
             holder->removeFromParent();
             scene->addChild(menu);
         }},
        {"disabled menu", [&] { menu->setEnabled(false); },
         [&] {
             menu->setEnabled(false);
             menu->setEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // The layer keeps counting across rows, so each row compares with the count just before
        // its tap.
        int before = below->began;
        // The first row is recognised by its label, so changing that text here or in the table
        // changes which point is tapped. (200, 400) lies outside both items; the other rows tap
        // the middle of a.
        Vec2 at = std::string(c.what) == "outside every item" ? Vec2{200.f, 400.f} : Vec2{100.f, 100.f};
        tap(at);
        EXPECT_FALSE(a->isSelected());
        EXPECT_TRUE(presses.senders.empty());
        EXPECT_EQ(below->began, before + 1) << "an unclaimed touch goes on to the next handler";
        c.undo();
    }
    // And with everything restored the item works again, hiding the touch from the layer below.
    int before = below->began;
    tap({100.f, 100.f});
    EXPECT_EQ(presses.senders.size(), 1u);
    EXPECT_EQ(below->began, before);
}

TEST_F(MenuTest, DisablingDuringAPressPreventsActivation)
{
    began({100.f, 100.f});
    // The press is already being tracked when the item is disabled, so enabled state has to count
    // at release as well as at the start of the touch.
    a->setEnabled(false);
    ended({100.f, 100.f});
    EXPECT_TRUE(presses.senders.empty());
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, PriorityOrdersMenusAndLayers)
{
    // A swallowing pop-up at −200 is served before the menu at −128 and hides the touch.
    RecordingLayer* popup = RecordingLayer::create(-200, true, true);
    // Lower numbers are served first, so −200 comes ahead of the menu's −128.
    scene->addChild(popup);
    tap({100.f, 100.f});
    EXPECT_EQ(popup->began, 1);
    EXPECT_TRUE(presses.senders.empty());

    // The run's control layer at −127 comes after the menu and never sees the menu's touches.
    RecordingLayer* control = RecordingLayer::create(-127, true, true);
    scene->addChild(control);
    // The menu is already registered, so the new priority must reach the dispatcher too. At −300
    // it now precedes the pop-up, whose count stays at 1 from the earlier tap.
    menu->setTouchPriority(-300);
    EXPECT_EQ(menu->getTouchPriority(), -300);
    tap({100.f, 100.f});
    EXPECT_EQ(presses.senders.size(), 1u);
    EXPECT_EQ(popup->began, 1);
    EXPECT_EQ(control->began, 0);

    // A touch the menu does not claim still reaches them in order.
    tap({200.f, 400.f});
    // The pop-up swallows this touch, so the control layer behind it still counts none.
    EXPECT_EQ(popup->began, 2);
    EXPECT_EQ(control->began, 0);
}

TEST_F(MenuTest, ANewMenuRegistersAtMinus128Swallowing)
{
    EXPECT_EQ(menu->getTouchPriority(), Menu::kDefaultTouchPriority);
    EXPECT_EQ(Menu::kDefaultTouchPriority, -128);
    EXPECT_TRUE(menu->isSwallowsTouches());
    // Asks the dispatcher itself, in case the menu's own value and the registered one differ.
    EXPECT_EQ(touches().getPriority(menu), -128);
    // A second menu is needed for this check because SetUp moved the fixture's menu to the origin.
    Menu* fresh = Menu::create();
    const Size& win = Director::getInstance()->getWinSize();
    EXPECT_EQ(fresh->getPosition(), Vec2(win.width / 2, win.height / 2)) << "a new menu sits at the window centre";
}

TEST_F(MenuTest, LeavingTheSceneUnregistersAndReleasesThePress)
{
    RefPtr<Menu> keep(menu);
    began({100.f, 100.f});
    ASSERT_TRUE(a->isSelected());
    // The menu leaves in the middle of a press. It must give up its registration and deselect a,
    // and the release that follows must reach nothing.
    menu->removeFromParent();
    EXPECT_FALSE(touches().isRegistered(menu));
    EXPECT_FALSE(a->isSelected());
    ended({100.f, 100.f});
    EXPECT_TRUE(presses.senders.empty());

    scene->addChild(menu);
    EXPECT_TRUE(touches().isRegistered(menu));
    // The interrupted press must leave no tracking behind, or the menu would refuse this new
    // touch.
    tap({100.f, 100.f});
    EXPECT_EQ(presses.senders.size(), 1u);
}

TEST_F(MenuTest, AHandlerMayRemoveTheMenu)
{
    Remover remover;
    remover.victim = menu;
    // Replaces the target set by makeItem, so this tap reports to remover and not to presses. The
    // menu is then taken out of the scene while it is still handling its own touch.
    a->setTarget(&remover, &Remover::onPress);
    tap({100.f, 100.f});
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    frame(0.f); // the pool drains; nothing may touch the menu afterwards
    // The same point again. With the menu gone nothing answers, so the count stays at 1.
    tap({100.f, 100.f});
    EXPECT_EQ(remover.calls, 1);
}

TEST_F(MenuTest, RemovingThePressedItemForgetsIt)
{
    began({100.f, 100.f});
    // removeChild drops the menu's reference, and a is read again afterwards.
    RefPtr<MenuItem> keep(a);
    menu->removeChild(a);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_FALSE(a->isSelected());
    ended({100.f, 100.f});
    EXPECT_TRUE(presses.senders.empty());
}

TEST_F(MenuTest, TheTopmostItemWinsAndScaleCounts)
{
    MenuItem* top = makeItem({150.f, 100.f}); // overlaps a's right half
    top->setZOrder(5);
    // The new item covers 100..200 and a covers 50..150, so x = 140 lies in both and the higher
    // z-order decides.
    tap({140.f, 100.f});
    ASSERT_EQ(presses.senders.size(), 1u);
    EXPECT_EQ(presses.senders[0], top);

    presses.senders.clear();
    b->setScale(2.f); // now 200 × 100 around (300, 100)
    // Unscaled, b ends at x = 350 and y = 125, so this point hits only if the scale is taken into
    // account.
    tap({390.f, 140.f});
    ASSERT_EQ(presses.senders.size(), 1u);
    EXPECT_EQ(presses.senders[0], b);
}

// The last argument is the touch id. While touch 1 holds a, touch 2 is ignored: its release over b
// activates nothing and does not end the first press.
TEST_F(MenuTest, OneTouchAtATime)
{
    began({100.f, 100.f}, 1);
    began({300.f, 100.f}, 2);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    ended({300.f, 100.f}, 2);
    EXPECT_TRUE(presses.senders.empty());
    ended({100.f, 100.f}, 1);
    ASSERT_EQ(presses.senders.size(), 1u);
    EXPECT_EQ(presses.senders[0], a);
}

TEST_F(MenuTest, ItemsWithinAMovedMenuAreHitWhereTheyAreDrawn)
{
    menu->setPosition(Vec2{320.f, 480.f});
    // The item's position within the menu has not changed, but it is now drawn around (420, 580),
    // so the old point must miss.
    tap({100.f, 100.f});
    EXPECT_TRUE(presses.senders.empty());
    tap({420.f, 580.f});
    ASSERT_EQ(presses.senders.size(), 1u);
    EXPECT_EQ(presses.senders[0], a);
}

// Uses no fixture, so it resets the director itself and drains the pool at the end.
TEST(MenuAlign, VerticallyAndHorizontallyAroundTheOrigin)
{
    Director::getInstance()->reset();
    Menu* menu = Menu::create();
    std::vector<MenuItem*> items;
    for (float h : {20.f, 40.f, 60.f}) {
        MenuItem* item = MenuItem::create();
        // The widths are twice the heights, so an alignment that measured the wrong side would
        // give different positions.
        item->setContentSize(Size{h * 2.f, h});
        menu->addChild(item);
        items.push_back(item);
    }
    // The first item's centre is 70 − 10 = 60. The next top edge is 70 − 20 − 10 = 40, giving a
    // centre of 20, and the last is 40 − 40 − 10 = −10, giving −40.
    menu->alignItemsVertically(10.f);
    // Total height 20 + 40 + 60 + 2 × 10 = 140, from +70 down.
    EXPECT_EQ(items[0]->getPosition(), Vec2(0.f, 60.f));
    EXPECT_EQ(items[1]->getPosition(), Vec2(0.f, 20.f));
    EXPECT_EQ(items[2]->getPosition(), Vec2(0.f, -40.f));

    // Runs on the column just made, so y must return to 0. The left edges are −130, −130 + 40 + 10
    // = −80 and −80 + 80 + 10 = 10; adding half of each width gives the centres.
    menu->alignItemsHorizontally(10.f);
    // Total width 40 + 80 + 120 + 20 = 260, from −130.
    EXPECT_EQ(items[0]->getPosition(), Vec2(-110.f, 0.f));
    EXPECT_EQ(items[1]->getPosition(), Vec2(-40.f, 0.f));
    EXPECT_EQ(items[2]->getPosition(), Vec2(70.f, 0.f));
    AutoreleasePool::instance().drain();
}

} // namespace
} // namespace zen
