// The modal layer takes every touch first and hands it only to its model menu.

#include <climits>

#include "engine/scene/Menu.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CModalLayer.h"
#include "tests/support/UiFixture.h"

using namespace zrtest;

namespace {

const char* kNoMenuLine = "No menu assign for current modal layer, did you forget it ?";

// SetUp builds only what lies underneath; each test makes its own modal layer, so it also decides
// when that layer starts to take touches.
class ModalLayerTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // What lies below: a menu at the usual menu priority and a control layer at −127.
        below = TouchRecorder::create(-127);
        mainLayer->addChild(below);
        belowItem = CMenuItemSimple::createWithImage("messagebox/msg_btn_ok.png", &probe,
                                                     zen::toSelCallFuncO(&HandlerProbe::onSecond));
        // Moved away from the window centre, where the modal layer's button sits, so that a tap on
        // one button cannot land on the other.
        belowItem->setPosition(zen::Vec2{-200.f, -300.f});
        belowMenu = zen::Menu::createWithItem(belowItem);
        mainLayer->addChild(belowMenu);
    }

    /// A modal layer on the main layer with a model menu of one button at the window centre.
    CModalLayer* modalWithMenu()
    {
        CModalLayer* modal = CModalLayer::create();
        // Overwrites the fixture's pointer, so item refers to the button of the latest layer made
        // here.
        item = CMenuItemSimple::createWithImage("messagebox/msg_btn_cancel.png", &probe,
                                                zen::toSelCallFuncO(&HandlerProbe::onFirst));
        zen::Menu* menu = zen::Menu::createWithItem(item);
        modal->addChild(menu);
        // A separate step from addChild: that call puts the menu in the scene tree, this one names
        // it as the menu that gets the layer's touches.
        modal->setModelMenu(menu);
        modal->addToTop();
        return modal;
    }

    HandlerProbe probe;
    TouchRecorder* below = nullptr;
    zen::Menu* belowMenu = nullptr;
    CMenuItemSimple* belowItem = nullptr;
    CMenuItemSimple* item = nullptr;
};

TEST_F(ModalLayerTest, BuildsTransparentOrColouredOverTheWindowWithTouchesOn)
{
    CModalLayer* plain = CModalLayer::create();
    CModalLayer* dark = CModalLayer::createWithColor(zen::Color4B{10, 20, 30, 150});
    ASSERT_TRUE(plain && dark);
    const zen::Size& win = zen::Director::getInstance()->getWinSize();
    EXPECT_EQ(plain->getContentSize(), win);
    EXPECT_EQ(plain->getOpacity(), 0);
    EXPECT_EQ(plain->getColor(), zen::Color3B(0, 0, 0));
    EXPECT_EQ(dark->getContentSize(), win);
    EXPECT_EQ(dark->getOpacity(), 150);
    EXPECT_EQ(dark->getColor(), zen::Color3B(10, 20, 30));
    EXPECT_TRUE(plain->isTouchEnabled());
    EXPECT_TRUE(dark->isTouchEnabled());
    EXPECT_EQ(plain->getModelMenu(), nullptr);

    // Registration and priority are read only once the layer is in the scene.
    dark->addToTop();
    EXPECT_TRUE(touches()->isRegistered(dark));
    // The smallest int puts the layer ahead of the recorder at −127.
    EXPECT_EQ(touches()->getPriority(dark), INT_MIN);
}

// Each case taps once. Without a model menu the tap calls no handler and logs one line, beside the
// menu's button it does neither, and on that button it calls the handler once. In no case does it
// reach what lies underneath.
TEST_F(ModalLayerTest, SwallowsEveryTouchWhereverItBegins)
{
    struct Case {
        const char* what;
        bool withMenu;
        bool onItem;
        int handlerCalls;
        int logLines;
    };
    const Case cases[] = {
        {"no model menu", false, false, 0, 1},
        {"outside every item of the model menu", true, false, 0, 0},
        {"on an item of the model menu", true, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The probes, the log and the counter belong to the fixture, so each case has to start
        // them from zero.
        probe.first.clear();
        probe.second.clear();
        logs.clear();
        below->began = 0;
        CModalLayer* modal = c.withMenu ? modalWithMenu() : CModalLayer::create();
        // modalWithMenu has already done this for the cases with a menu; a second call changes
        // nothing.
        modal->addToTop();

        // The point lies on the button below the pop-up, or on the model menu's button.
        const zen::Vec2 p = c.onItem ? centreOf(item) : centreOf(belowItem);
        tap(p);
        EXPECT_EQ(below->began, 0);
        EXPECT_TRUE(probe.second.empty()) << "the button below the pop-up was pressed";
        EXPECT_EQ(static_cast<int>(probe.first.size()), c.handlerCalls);
        if (c.handlerCalls > 0) {
            EXPECT_EQ(probe.first[0], item);
        }
        EXPECT_EQ(logCount(kNoMenuLine), c.logLines);
        EXPECT_FALSE(modal->isMenuTouchActive());
        // A layer left behind would still take touches first and spoil the next case.
        modal->removeFromParent();
    }
}

TEST_F(ModalLayerTest, PassesPressMoveAndReleaseToTheModelMenu)
{
    CModalLayer* modal = modalWithMenu();
    const zen::Vec2 on = centreOf(item);
    // The point is off the button, but the press is still tracked, so moving back selects the
    // button again.
    const zen::Vec2 off = on + zen::Vec2{0.f, 200.f};

    touches()->touchBegan(1, on);
    EXPECT_TRUE(modal->isMenuTouchActive());
    EXPECT_TRUE(item->isSelected());
    touches()->touchMoved(1, off);
    EXPECT_FALSE(item->isSelected());
    touches()->touchMoved(1, on);
    EXPECT_TRUE(item->isSelected());
    touches()->touchEnded(1, on);
    EXPECT_FALSE(modal->isMenuTouchActive());
    ASSERT_EQ(probe.first.size(), 1u) << "the menu's own registration must not activate it a second time";
    EXPECT_EQ(probe.first[0], item);

    // A cancelled touch releases the button without pressing it.
    touches()->touchBegan(2, on);
    // Cancelling clears the same state as a release but must not count as a press, so the call
    // count stays at one.
    touches()->touchCancelled(2, on);
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(modal->isMenuTouchActive());
    EXPECT_EQ(probe.first.size(), 1u);
}

TEST_F(ModalLayerTest, HiddenLayerLetsTouchesThroughAndShownLayerBlocksThemAgain)
{
    CModalLayer* modal = modalWithMenu();
    modal->setVisible(false);
    EXPECT_FALSE(modal->isTouchEnabled());
    // Hiding has to take the layer out of the dispatcher; an invisible layer that stayed
    // registered would block the whole window.
    EXPECT_FALSE(touches()->isRegistered(modal));

    tap(centreOf(belowItem));
    EXPECT_EQ(probe.second.size(), 1u) << "the menu below works while the pop-up is hidden";
    // This point misses the lower button, so the touch goes on to the control layer. The tap
    // before was used up by the lower menu, which is why the count here is 1 and not 2.
    tap(zen::Vec2{600.f, 900.f});
    EXPECT_EQ(below->began, 1) << "the control layer works while the pop-up is hidden";
    tap(centreOf(item));
    EXPECT_TRUE(probe.first.empty()) << "a hidden pop-up's buttons cannot be pressed";
    EXPECT_EQ(below->began, 2);

    modal->setVisible(true);
    EXPECT_TRUE(touches()->isRegistered(modal));
    tap(zen::Vec2{600.f, 900.f});
    tap(centreOf(belowItem));
    // Both counts stay where they were while the layer was hidden, which shows that the two taps
    // above were swallowed.
    EXPECT_EQ(below->began, 2);
    EXPECT_EQ(probe.second.size(), 1u);
    tap(centreOf(item));
    EXPECT_EQ(probe.first.size(), 1u);
}

TEST_F(ModalLayerTest, SecondFingerNeitherReachesNorLocksTheMenu)
{
    CModalLayer* modal = modalWithMenu();
    const zen::Vec2 on = centreOf(item);
    touches()->touchBegan(1, on);
    // The second touch begins while the first is held. The layer must swallow it without handing
    // it to the menu, and its end must not finish the first finger's press.
    touches()->touchBegan(2, zen::Vec2{50.f, 50.f});
    touches()->touchEnded(2, zen::Vec2{50.f, 50.f});
    EXPECT_TRUE(modal->isMenuTouchActive()) << "the first finger still holds the button";
    EXPECT_EQ(below->began, 0);
    touches()->touchEnded(1, on);
    EXPECT_EQ(probe.first.size(), 1u);

    tap(on, 3);
    EXPECT_EQ(probe.first.size(), 2u) << "the menu still answers after a two-finger touch";
}

TEST_F(ModalLayerTest, HidingDuringAPressLeavesTheMenuUsableWhenShownAgain)
{
    CModalLayer* modal = modalWithMenu();
    const zen::Vec2 on = centreOf(item);
    touches()->touchBegan(1, on);
    // Hiding drops the press at once: the button is released without a call, and the touch end
    // that follows finds nothing to finish.
    modal->setVisible(false);
    EXPECT_FALSE(item->isSelected());
    touches()->touchEnded(1, on);
    EXPECT_TRUE(probe.first.empty());

    modal->setVisible(true);
    // The single call comes from this tap; had the interrupted press stayed active, the menu would
    // not answer.
    tap(on, 2);
    EXPECT_EQ(probe.first.size(), 1u);
}

TEST_F(ModalLayerTest, AddToTopPutsTheLayerOnceOnTheMainLayerAtTheTopZOrder)
{
    CModalLayer* modal = CModalLayer::create();
    modal->addToTop();
    ASSERT_EQ(modal->getParent(), mainLayer);
    EXPECT_EQ(modal->getZOrder(), INT_MAX);
    const std::size_t children = mainLayer->getChildrenCount();
    // The parent check makes this harmless, so a caller may repeat it without adding the layer
    // twice.
    modal->addToTop();
    EXPECT_EQ(mainLayer->getChildrenCount(), children);

    // A layer that already has another parent stays there.
    CModalLayer* owned = CModalLayer::create();
    below->addChild(owned);
    owned->addToTop();
    EXPECT_EQ(owned->getParent(), below);
}

TEST_F(ModalLayerTest, KeepsItsModelMenuAlive)
{
    CModalLayer* modal = CModalLayer::create();
    // The main layer now holds the modal layer, which keeps it alive when the pool is drained
    // below.
    modal->addToTop();
    zen::Menu* first = zen::Menu::create();
    // The menu is not added as a child, so any change from this count comes from setModelMenu or
    // the pool. Starting from 1, for example, it goes to 2 on assignment and back to 1 after the
    // drain.
    const unsigned before = first->getReferenceCount();
    modal->setModelMenu(first);
    EXPECT_EQ(first->getReferenceCount(), before + 1);
    zen::AutoreleasePool::instance().drain();
    ASSERT_EQ(modal->getModelMenu(), first);
    EXPECT_EQ(first->getReferenceCount(), before); // the pool's reference is gone, the layer's stays

    // Keeps the menu alive past its replacement so that its count can still be read.
    first->retain();
    const unsigned held = first->getReferenceCount();
    modal->setModelMenu(zen::Menu::create());
    EXPECT_EQ(first->getReferenceCount(), held - 1);
    first->release();
}

} // namespace
