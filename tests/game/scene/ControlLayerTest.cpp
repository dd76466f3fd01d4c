// Touch control: drag steering, the double tap, the quick swipes, and who gets a touch first.

#include <cmath>

#include "engine/core/TouchDelegate.h"
#include "game/scene/CControlLayer.h"
#include "game/scene/CHudLayer.h"
#include "game/ui/CModalLayer.h"
#include "tests/support/GameLayerFixture.h"

using namespace zrtest;

namespace {

// A point in the middle of the screen, away from every button.
const zen::Vec2 kMiddle{320.f, 400.f};

// Gives each test a new run and its control layer. The tests send touches through the dispatcher
// instead of calling the layer's handlers, so priority and swallowing are exercised along with the
// gestures.
class ControlLayerTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        game = startGame();
        ASSERT_NE(game, nullptr);
        // Every test starts with this flag set, and most leave it so. They still expect drags,
        // skills and the double-tap timer to work, so the control layer must not depend on it.
        game->setPauseAll(true);
        control = game->getControlLayer();
        ASSERT_NE(control, nullptr);
        // Twenty of each is well above the two skills that the busiest test here expects, so an
        // empty stock cannot be the reason why a gesture fires nothing.
        CArchiveUtil::sharedArchive()->setConsumePropCount(CONSUME_LIGHT, 20);
        CArchiveUtil::sharedArchive()->setConsumePropCount(CONSUME_DECELERATE, 20);
    }

    // No time passes between begin and end and the finger does not move, so a tap can never count
    // as a swipe.
    void tap(const zen::Vec2& at = kMiddle)
    {
        touches()->touchBegan(1, at);
        touches()->touchEnded(1, at);
    }
    /// A touch from `from` moving by `by` over `millis` milliseconds of wall clock.
    void swipe(const zen::Vec2& by, int millis, const zen::Vec2& from = kMiddle)
    {
        touches()->touchBegan(1, from);
        // Half the time passes before the move and half after it, so 400 ms becomes two steps of
        // 0.2 s. Only the clock is advanced and no frame is run between the touch calls.
        clock.advanceSeconds(millis / 2000.0);
        touches()->touchMoved(1, from + by * 0.5f);
        clock.advanceSeconds(millis / 2000.0);
        touches()->touchEnded(1, from + by);
    }
    // Worked out from the uses still left in the run, so it starts at 0 and cannot count past the
    // allowance per run.
    int skillsFired() const { return CObjectManager::kPropUsesPerRun - manager()->getSkillUses(); }
    int slowsFired() const { return CObjectManager::kPropUsesPerRun - manager()->getSlowUses(); }

    CGameLayer* game = nullptr;
    CControlLayer* control = nullptr;
};

TEST_F(ControlLayerTest, RegistersBeforeEverythingButMenusAndSwallows)
{
    EXPECT_EQ(touches()->getPriority(control), -127);
    EXPECT_EQ(control->getZOrder(), CGameLayer::kControlZ);
    EXPECT_EQ(control->getGameLayer(), game);

    // Claims each touch it is offered, so a count of 0 means that the touch never got this far.
    struct Counter : zen::TouchDelegate {
        int began = 0;
        bool onTouchBegan(zen::Touch*) override { return ++began, true; }
    } later;
    // Priority 0 comes after the control's -127, since lower numbers are asked first. The control
    // has to swallow the touch to keep it from this delegate.
    touches()->addTargetedDelegate(&later, 0, false);
    tap();
    EXPECT_EQ(later.began, 0);
    // The delegate lives on the stack, so it must be unregistered before the test returns. The
    // check above is an EXPECT, which lets this line run even when it fails.
    touches()->removeDelegate(&later);
}

TEST_F(ControlLayerTest, DragSteersTheHeroByThe105PercentOfTheFingersXMovement)
{
    const float x0 = player()->getPositionX();
    const float y0 = player()->getPositionY();
    touches()->touchBegan(1, kMiddle);
    touches()->touchMoved(1, kMiddle + zen::Vec2{100.f, 37.f});
    EXPECT_NEAR(player()->getPositionX(), x0 + 105.f, 1e-3);
    // Movement is counted from the previous point, not from where the touch began: the finger goes
    // from 100 back to 60, and -40 × 1.05 = -42. The vertical parts, 37 and -80, must leave the
    // hero's height alone.
    touches()->touchMoved(1, kMiddle + zen::Vec2{60.f, -80.f});
    EXPECT_NEAR(player()->getPositionX(), x0 + 105.f - 42.f, 1e-3);
    EXPECT_FLOAT_EQ(player()->getPositionY(), y0);
    touches()->touchEnded(1, kMiddle + zen::Vec2{60.f, -80.f});
}

TEST_F(ControlLayerTest, SecondTouchWithinAQuarterSecondFiresTheSkillOnce)
{
    tap();
    EXPECT_TRUE(control->isDoubleClickArmed());
    run(0.2f);
    EXPECT_EQ(skillsFired(), 0);
    touches()->touchBegan(1, kMiddle);
    EXPECT_EQ(skillsFired(), 1); // at the touch begin, not its end
    touches()->touchEnded(1, kMiddle);
    EXPECT_FALSE(control->isDoubleClickArmed());
    // By now 0.3 s have passed since the first tap, so its timer would have run out too. Neither
    // that nor the end of the second touch may fire again.
    run(0.1f);
    EXPECT_EQ(skillsFired(), 1);
}

TEST_F(ControlLayerTest, TouchesFurtherApartFireNothing)
{
    tap();
    // The armed state must lapse by itself after a quarter of a second, with no further touch. The
    // next tap then counts as a first one and only arms.
    run(0.3f);
    EXPECT_FALSE(control->isDoubleClickArmed());
    tap();
    EXPECT_EQ(skillsFired(), 0);
    EXPECT_TRUE(control->isDoubleClickArmed());
}

TEST_F(ControlLayerTest, ThirdTapStartsANewDoubleTapWithItsOwnTimer)
{
    tap();
    run(0.1f);
    tap(); // completes the first double tap
    run(0.1f);
    tap(); // arms again: 0.2 s after the first tap, so the first timer must not disarm it
    run(0.1f);
    // The taps fall at 0, 0.1 and 0.2 s, and it is now 0.3 s. A timer left over from the first tap
    // would have disarmed at 0.25 s, while the third tap's own timer lasts until 0.45 s.
    EXPECT_TRUE(control->isDoubleClickArmed());
    tap();
    EXPECT_EQ(skillsFired(), 2);
}

struct SwipeCase {
    const char* name;
    zen::Vec2 by; // end − start, y up
    int millis;
    int skills;
    int slows;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const SwipeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adds the parameter to the same fixture, so every swipe case gets its own run and its counts
// start at 0.
class ControlSwipeTest : public ControlLayerTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(ControlSwipeTest, QuickVerticalSwipesFireTheSkillOrSlowTime)
{
    const SwipeCase& c = GetParam();
    swipe(c.by, c.millis);
    EXPECT_EQ(skillsFired(), c.skills);
    EXPECT_EQ(slowsFired(), c.slows);
}

// Sideways distance that tilts a swipe of 150 units by `degrees` from the vertical: about 126 for
// 40° and 179 for 50°. The first still fires and the second does not, so the limit lies between
// them. The result fits only cases whose vertical part is ±150.
float side(float degrees)
{
    return 150.f * std::tan(degrees * 3.14159265f / 180.f);
}

// On a 960-unit screen a swipe must move more than 144 units vertically in under 500 ms.
INSTANTIATE_TEST_SUITE_P(Swipes, ControlSwipeTest,
                         ::testing::Values(SwipeCase{"up150in400", {0.f, 150.f}, 400, 1, 0},
                                           SwipeCase{"up150in500", {0.f, 150.f}, 500, 0, 0},
                                           SwipeCase{"up140in100", {0.f, 140.f}, 100, 0, 0},
                                           SwipeCase{"up40degrees", {side(40.f), 150.f}, 200, 1, 0},
                                           SwipeCase{"up40degreesLeft", {-side(40.f), 150.f}, 200, 1, 0},
                                           SwipeCase{"up50degrees", {side(50.f), 150.f}, 200, 0, 0},
                                           SwipeCase{"down", {0.f, -200.f}, 300, 0, 1},
                                           SwipeCase{"down30degreesLeft", {-side(30.f), -150.f}, 300, 0, 1},
                                           SwipeCase{"down50degrees", {side(50.f), -150.f}, 300, 0, 0}),
                         [](const ::testing::TestParamInfo<SwipeCase>& info) { return info.param.name; });

TEST_F(ControlLayerTest, QuickSwipeThatIsTheSecondTapFiresTheSkillTwice)
{
    tap();
    run(0.1f);
    // One touch fires twice: its begin completes the double tap, and its end is a quick upward
    // swipe of 300 units in 100 ms.
    swipe({0.f, 300.f}, 100);
    EXPECT_EQ(skillsFired(), 2);
}

TEST_F(ControlLayerTest, MenusSeeATouchFirst)
{
    zen::MenuItem* pause = game->getHudLayer()->getPauseItem();
    const zen::Vec2 onButton = pause->convertToWorldSpace(
        {pause->getContentSize().width * 0.5f, pause->getContentSize().height * 0.5f});
    // The run must be going before the tap, otherwise the last check would pass without the button
    // doing anything.
    game->setPauseAll(false);
    tap(onButton);
    EXPECT_FALSE(control->isDoubleClickArmed());
    EXPECT_TRUE(game->getPauseAll()); // the button paused the run
}

TEST_F(ControlLayerTest, AShownModalLayerKeepsTouchesFromTheControl)
{
    CModalLayer* modal = CModalLayer::create();
    ASSERT_NE(modal, nullptr);
    // The modal layer becomes a sibling of the game layer, not its child, and still has to get the
    // touch before the control does.
    game->getParent()->addChild(modal, CModalLayer::kTopZOrder);
    tap();
    EXPECT_FALSE(control->isDoubleClickArmed());

    // Hiding is enough to let touches through; the modal layer stays in the scene.
    modal->setVisible(false);
    tap();
    EXPECT_TRUE(control->isDoubleClickArmed());
}

} // namespace
