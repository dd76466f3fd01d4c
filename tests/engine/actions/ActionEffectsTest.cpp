// What each action does to its node, halfway and at the end.
#include "tests/support/ActionFixture.h"

#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/CallFuncO.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/SetTag.h"
#include "engine/actions/Show.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"
#include "engine/base/String.h"

#include <functional>

using namespace zrtest;

using namespace zen;
using zrtest::ActionTest;

namespace {

// Runs actions on the fixture's node, advances the director by fixed frames and reads the node
// back. The Effects table covers actions that change one number over a second: a row prepares the
// node, makes the action and reads the number at 0.5 s and at 1 s. RotateToShortWay does the same
// for the choice of turning direction. The tests after it cover blinking, visibility, tags,
// call-backs and cloning, where order, ownership or refused arguments matter more than a value in
// between.
struct EffectCase {
    const char* name;
    std::function<void(Node*)> setup;
    // A factory rather than an action, because the table is built when the tests are registered,
    // before a fixture exists. The action is made after setup has run.
    std::function<Action*()> make;
    // Reads a single number, so an action that changes two properties needs two rows, as MoveTo_x
    // and MoveTo_y do.
    std::function<float(Node*)> read;
    float half;
    float end;
};

// GoogleTest finds this by argument lookup and prints the row's name in messages; otherwise it
// would dump the struct's raw bytes.
void PrintTo(const EffectCase& c, std::ostream* os)
{
    *os << c.name;
}

class Effects : public ActionTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(Effects, HalfwayAndAtTheEnd)
{
    const EffectCase& c = GetParam();
    c.setup(node.get());
    node->runAction(c.make());
    director()->stepFrame(0.5f);
    // The tolerance of just over a half lets byte-sized opacity and colour round either way:
    // FadeOut is at 127.5 halfway and the row says 128. The end value must match exactly.
    EXPECT_NEAR(c.read(node.get()), c.half, 0.51f) << "halfway";
    director()->stepFrame(0.5f);
    EXPECT_EQ(c.read(node.get()), c.end) << "at the end";
    // The action has to leave the node in the very frame in which it ends.
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

auto none = [](Node*) {};
auto x = [](Node* n) { return n->getPositionX(); };
auto y = [](Node* n) { return n->getPositionY(); };
auto sx = [](Node* n) { return n->getScaleX(); };
auto sy = [](Node* n) { return n->getScaleY(); };
auto opacity = [](Node* n) { return static_cast<float>(n->getOpacity()); };
auto red = [](Node* n) { return static_cast<float>(n->getColor().r); };
auto green = [](Node* n) { return static_cast<float>(n->getColor().g); };
auto rotation = [](Node* n) { return n->getRotation(); };

// Rows without a setup start from the node's defaults, so FadeTo runs from 255 to 100 and is at
// 177.5 halfway. ScaleBy multiplies: 2 becomes 2 * 1.5 = 3, with 2.5 between. FadeIn starts from
// the current opacity, 55 + 200 / 2 = 155, not from 0. RotateBy does not wrap its angle: 30 + 720
// stays 750.
INSTANTIATE_TEST_SUITE_P(
    Actions, Effects,
    ::testing::Values(EffectCase{"MoveTo_x", [](Node* n) { n->setPosition(10.f, 20.f); },
                                 [] {
                                     return MoveTo::create(1.f, {110.f, -20.f});
                                 },
                                 x, 60.f, 110.f},
                      EffectCase{"MoveTo_y", [](Node* n) { n->setPosition(10.f, 20.f); },
                                 [] {
                                     return MoveTo::create(1.f, {110.f, -20.f});
                                 },
                                 y, 0.f, -20.f},
                      EffectCase{"MoveBy", [](Node* n) { n->setPosition(10.f, 0.f); },
                                 [] {
                                     return MoveBy::create(1.f, {-30.f, 0.f});
                                 },
                                 x, -5.f, -20.f},
                      EffectCase{"ScaleTo", [](Node* n) { n->setScale(2.f); },
                                 [] { return ScaleTo::create(1.f, 0.5f); }, sx, 1.25f, 0.5f},
                      EffectCase{"ScaleTo_axes", none, [] { return ScaleTo::create(1.f, 3.f, 5.f); }, sy, 3.f, 5.f},
                      EffectCase{"ScaleBy", [](Node* n) { n->setScale(2.f); },
                                 [] { return ScaleBy::create(1.f, 1.5f); }, sx, 2.5f, 3.f},
                      EffectCase{"FadeIn_from_current", [](Node* n) { n->setOpacity(55); },
                                 [] { return FadeIn::create(1.f); }, opacity, 155.f, 255.f},
                      EffectCase{"FadeOut", none, [] { return FadeOut::create(1.f); }, opacity, 128.f, 0.f},
                      EffectCase{"FadeTo", none, [] { return FadeTo::create(1.f, 100); }, opacity, 178.f, 100.f},
                      EffectCase{"TintTo",
                                 [](Node* n) {
                                     n->setColor({0, 0, 0});
                                 },
                                 [] { return TintTo::create(1.f, 200, 100, 50); }, red, 100.f, 200.f},
                      EffectCase{"TintBy_clamps_high",
                                 [](Node* n) {
                                     // Red would reach 200 + 100 = 300 and stops at 255; halfway
                                     // it is 250, still below the limit.
                                     n->setColor({200, 100, 50});
                                 },
                                 [] { return TintBy::create(1.f, 100, -300, 0); }, red, 250.f, 255.f},
                      EffectCase{"TintBy_clamps_low",
                                 [](Node* n) {
                                     // Green would be 100 - 150 = -50 halfway and -200 at the end,
                                     // so both readings are held at 0 instead of wrapping round as
                                     // a byte.
                                     n->setColor({200, 100, 50});
                                 },
                                 [] { return TintBy::create(1.f, 100, -300, 0); }, green, 0.f, 0.f},
                      EffectCase{"RotateBy", [](Node* n) { n->setRotation(30.f); },
                                 [] { return RotateBy::create(1.f, 720.f); }, rotation, 390.f, 750.f}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

struct RotateCase {
    float from, to, half;
};

class RotateToShortWay : public ActionTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateToShortWay, TurnsThroughTheSmallerArcAndEndsExactlyOnTheAngle)
{
    const RotateCase& c = GetParam();
    node->setRotation(c.from);
    node->runAction(RotateTo::create(1.f, c.to));
    director()->stepFrame(0.5f);
    EXPECT_NEAR(node->getRotation(), c.half, 1e-3) << c.from << " -> " << c.to;
    director()->stepFrame(0.5f);
    // The turn itself may run past the target's number, as from 350 up to 370, yet the node must
    // finish on the angle that was asked for, here 10.
    EXPECT_EQ(node->getRotation(), c.to);
}

// The halfway value shows the direction taken. From 350 to 10 the node turns up by 20 and passes
// 360; from 10 to 350 it turns down by 20 and passes 0. An exact half turn goes upwards, and a
// start of 720 keeps its full turns: 720 + 45 = 765.
INSTANTIATE_TEST_SUITE_P(Angles, RotateToShortWay,
                         ::testing::Values(RotateCase{0.f, 90.f, 45.f}, RotateCase{350.f, 10.f, 360.f},
                                           RotateCase{10.f, 350.f, 0.f}, RotateCase{0.f, -90.f, -45.f},
                                           RotateCase{0.f, 180.f, 90.f}, RotateCase{720.f, 90.f, 765.f}));

TEST_F(ActionTest, BlinkAlternatesHiddenAndShownThenRestoresVisibility)
{
    node->runAction(Blink::create(1.f, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 8; ++i) {
        director()->stepFrame(0.125f);
        seen.push_back(node->isVisible());
    }
    // Two blinks in one second take 0.5 s each, hidden in the first half and shown in the second.
    // The readings at 0.125, 0.5 and 0.625 are therefore hidden, those at 0.25, 0.375, 0.75 and
    // 0.875 shown, and the one at 1.0 is the restored state.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, true, true, true}));

    // Starting hidden tells restoring apart from simply showing: the node is visible at 0.25 s and
    // must be hidden again after the stop.
    node->setVisible(false);
    node->runAction(Blink::create(1.f, 2));
    director()->stepFrame(0.25f);
    EXPECT_TRUE(node->isVisible());
    node->stopAllActions(); // stopped mid-blink: back to how it was
    EXPECT_FALSE(node->isVisible());
    zrtest::LogCapture logs;
    EXPECT_EQ(Blink::create(1.f, 0), nullptr);
    EXPECT_EQ(logs.lines.size(), 1u);
}

TEST_F(ActionTest, ShowAndHideSetVisibility)
{
    std::vector<float> ts;
    // The probe keeps the sequence running after Hide, so the check is made while the sequence is
    // still under way.
    node->runAction(Sequence::create(Hide::create(), zrtest::ProbeAction::create(1.f, &ts)));
    director()->stepFrame(0.1f);
    EXPECT_FALSE(node->isVisible());
    node->stopAllActions();
    node->runAction(Show::create());
    director()->stepFrame(0.1f);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, SetTagMarksTheNodeWhenItsTurnComes)
{
    node->setTag(1);
    // The reference keeps the sequence after it has finished, which the second run needs.
    RefPtr<Action> mark = Sequence::create(DelayTime::create(0.5f), SetTag::create(7));
    node->runAction(mark.get());
    director()->stepFrame(0.25f);
    EXPECT_EQ(node->getTag(), 1);
    director()->stepFrame(0.3f);
    EXPECT_EQ(node->getTag(), 7);
    // Kept and run again, it marks again.
    node->setTag(1);
    node->runAction(mark.get());
    // The second run counts its delay from zero again, and a single frame of 0.6 s covers both the
    // 0.5 s delay and the tag.
    director()->stepFrame(0.6f);
    EXPECT_EQ(node->getTag(), 7);
}

TEST_F(ActionTest, CallBacksReceiveTheNodeOrTheObject)
{
    auto counter = zrtest::makeCounter();
    RefPtr<String> text = String::create("boss");
    // None of the three actions takes time, so one frame runs them all, and their call-backs add
    // to the same hit count.
    node->runAction(Sequence::create(CallFunc::create(counter.get(), &zrtest::Counter::hit),
                                     CallFuncN::create(counter.get(), &zrtest::Counter::hitNode),
                                     CallFuncO::create(counter.get(), &zrtest::Counter::hitObject, text.get())));
    director()->stepFrame(0.1f);
    EXPECT_EQ(counter->hits, 3);
    EXPECT_EQ(counter->lastNode, node.get());
    EXPECT_EQ(counter->lastObject, text.get());
}

TEST_F(ActionTest, ACallBackKeepsItsTargetAlive)
{
    // The counter writes its name here, and the list is declared first so that it outlives it. The
    // counter itself may be gone by the time the result is checked.
    std::vector<std::string> calls;
    auto counter = zrtest::makeCounter("kept", &calls);
    zrtest::Counter* raw = counter.get();
    std::vector<float> ts;
    node->runAction(
        Sequence::create(zrtest::ProbeAction::create(0.1f, &ts), CallFunc::create(raw, &zrtest::Counter::hit)));
    // One reference is the test's own and the other belongs to the action.
    EXPECT_EQ(raw->getReferenceCount(), 2u);
    counter = nullptr; // the action's reference is the last one
    director()->stepFrame(0.2f);
    EXPECT_EQ(calls, std::vector<std::string>{"kept"});
}

TEST_F(ActionTest, CallBacksWithoutATargetAreRefused)
{
    zrtest::LogCapture logs;
    // The casts give the null arguments a type, so that the target-and-selector form of create is
    // chosen; the next line tries the std::function form with an empty function.
    EXPECT_EQ(CallFunc::create(static_cast<Ref*>(nullptr), static_cast<SelCallFunc>(nullptr)), nullptr);
    EXPECT_EQ(CallFunc::create(std::function<void()>{}), nullptr);
    EXPECT_EQ(CallFuncN::create(static_cast<Ref*>(nullptr), static_cast<SelCallFuncN>(nullptr)), nullptr);
    EXPECT_EQ(CallFuncO::create(static_cast<Ref*>(nullptr), static_cast<SelCallFuncO>(nullptr), nullptr), nullptr);
    EXPECT_EQ(logs.lines.size(), 4u);
}

TEST_F(ActionTest, AClonedSequenceIsADeepCopy)
{
    RefPtr<Node> other = Node::create();
    scene->addChild(other);
    RefPtr<Sequence> seq = Sequence::create(MoveBy::create(0.5f, {10.f, 0.f}), MoveBy::create(0.5f, {0.f, 10.f}));
    RefPtr<Sequence> copy = seq->clone();
    EXPECT_EQ(copy->getDuration(), 1.f);
    node->runAction(seq);
    // The copy starts when the original is already halfway, at (10, 0). If the two shared their
    // inner moves, starting the copy would disturb the original's progress and one of the nodes
    // would miss (10, 10).
    director()->stepFrame(0.5f);
    other->runAction(copy);
    director()->stepFrame(1.f);
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 10.f));
    EXPECT_EQ(other->getPosition(), Vec2(10.f, 10.f));
}

} // namespace
