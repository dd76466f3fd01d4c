// Easing curves and eased actions.
#include "tests/support/ActionFixture.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackInOut.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseExponentialIn.h"
#include "engine/actions/EaseExponentialInOut.h"
#include "engine/actions/EaseExponentialOut.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/Easing.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

#include <cmath>
#include <functional>

using namespace zrtest;

using namespace zen;
using zrtest::ActionTest;

namespace {

// Checks the easing curves first as plain functions of time from 0 to 1, then as actions that bend
// the progress of another action. One parameterized suite holds each curve against a row of this
// table, where below and above are signed offsets from the ends: 0.1 above means a peak near 1.1.
// A second suite runs a one second move under each ease action and compares the node's position
// with the matching curve, so an action wired to the wrong curve fails under its own name. The
// remaining tests combine easing with fades, clones, sequences and a missing inner action.
struct Curve {
    const char* name;
    float (*f)(float);
    bool monotonic;
    float below; // the curve dips below 0 somewhere (back curves), else 0
    float above; // the curve rises above 1 somewhere, else 0
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay in the same
// namespace as the type. With it, a failure shows the curve's name.
void PrintTo(const Curve& c, std::ostream* os)
{
    *os << c.name;
}

class Curves : public ::testing::TestWithParam<Curve> {};

TEST_P(Curves, MapZeroToZeroAndOneToOneExactly)
{
    const Curve& c = GetParam();
    // The ends are compared exactly, without a tolerance, because an eased move has to land
    // precisely on its target.
    EXPECT_EQ(c.f(0.f), 0.f);
    EXPECT_EQ(c.f(1.f), 1.f);
}

TEST_P(Curves, ShapeBetweenTheEnds)
{
    const Curve& c = GetParam();
    // Starting at the two ends means that a curve staying within 0 and 1 reports exactly those
    // limits, which matches offsets of 0 in the table.
    float lowest = 0.f, highest = 1.f, prev = 0.f;
    bool rising = true;
    for (int i = 1; i <= 100; ++i) {
        float v = c.f(i / 100.f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        // Only a real drop counts, so a flat stretch between two samples still passes as rising.
        if (v < prev)
            rising = false;
        prev = v;
    }
    EXPECT_EQ(rising, c.monotonic);
    // The true extreme can lie between two of the hundred samples, hence the tolerance of 0.01.
    EXPECT_NEAR(lowest, c.below, 0.01f);
    EXPECT_NEAR(highest, 1.f + c.above, 0.01f);
}

// The final lambda names each test after its curve. GoogleTest accepts only unique names made of
// letters, digits and underscores, so new rows must keep to that. The spring curve also takes a
// period, so a lambda reduces it to the one argument form that the table's function pointer needs.
INSTANTIATE_TEST_SUITE_P(All, Curves,
                         ::testing::Values(Curve{"backIn", easing::backIn, false, -0.1f, 0.f},
                                           Curve{"backOut", easing::backOut, false, 0.f, 0.1f},
                                           Curve{"backInOut", easing::backInOut, false, -0.1f, 0.1f},
                                           // The spring's first swing overshoots by about 0.37, just before t = 0.15.
                                           Curve{"elasticOut", [](float t) { return easing::elasticOut(t); }, false,
                                                 0.f, 0.371f},
                                           Curve{"exponentialIn", easing::exponentialIn, true, 0.f, 0.f},
                                           Curve{"exponentialOut", easing::exponentialOut, true, 0.f, 0.f},
                                           Curve{"exponentialInOut", easing::exponentialInOut, true, 0.f, 0.f},
                                           Curve{"sineIn", easing::sineIn, true, 0.f, 0.f},
                                           Curve{"sineOut", easing::sineOut, true, 0.f, 0.f},
                                           Curve{"sineInOut", easing::sineInOut, true, 0.f, 0.f}),
                         [](const ::testing::TestParamInfo<Curve>& info) { return std::string(info.param.name); });

TEST(EasingValues, KnownPoints)
{
    // Halfway through a quarter turn is 45 degrees: its sine is 0.70711, and one minus its cosine
    // is 0.29289.
    EXPECT_NEAR(easing::sineOut(0.5f), 0.70711f, 1e-4);
    EXPECT_NEAR(easing::sineIn(0.5f), 0.29289f, 1e-4);
    EXPECT_NEAR(easing::sineInOut(0.5f), 0.5f, 1e-6);
    // 2^(10 * (0.5 - 1)) = 2^-5 = 0.03125, and the outward curve mirrors it: 1 - 0.03125 =
    // 0.96875.
    EXPECT_NEAR(easing::exponentialIn(0.5f), 0.03125f, 1e-6);
    EXPECT_NEAR(easing::exponentialOut(0.5f), 0.96875f, 1e-6);
    EXPECT_NEAR(easing::exponentialInOut(0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(easing::backInOut(0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(easing::elasticOut(0.075f), 1.f, 1e-6);        // crosses the end a quarter period in
    // At 0.3 the amplitude is 2^(-10 * 0.3) = 0.125 and the swing is fully below the end. On the
    // next line it is 2^(-10 * 0.2) = 0.25, fully above.
    EXPECT_NEAR(easing::elasticOut(0.3f), 1.f - 0.125f, 1e-5); // swings back under it
    EXPECT_NEAR(easing::elasticOut(0.2f, 0.4f), 1.25f, 1e-5);  // a longer period peaks later
}

TEST(EasingValues, ElasticOutSwingsAroundTheEndWithAShrinkingAmplitude)
{
    // Peaks and troughs every half period, each one 2^(-10 * 0.15) = 0.354 times the last.
    float previous = 1.f;
    // At these times the swing is at its full width, so the offset is the bare amplitude: about
    // 0.354, 0.125, 0.044 and 0.016.
    for (float t : {0.15f, 0.3f, 0.45f, 0.6f}) {
        const float offset = std::fabs(easing::elasticOut(t) - 1.f);
        EXPECT_LT(offset, previous) << "t = " << t;
        previous = offset;
    }
    // The amplitude left here is 2^-9.9, about 0.00105, which is under the limit.
    EXPECT_LT(std::fabs(easing::elasticOut(0.99f) - 1.f), 2e-3f);
}

using EaseMaker = std::function<ActionInterval*(ActionInterval*)>;
// Pairs an ease action with the curve it must follow. The lambdas return their own ease types,
// which std::function converts to ActionInterval*; a plain function pointer would not accept them.
// The curve is a plain pointer, so a lambda given for it cannot capture anything.
struct EaseCase {
    const char* name;
    EaseMaker make;
    float (*curve)(float);
};

void PrintTo(const EaseCase& c, std::ostream* os)
{
    *os << c.name;
}

// ActionTest is also used directly with TEST_F below, so the parameter is added through
// WithParamInterface and not through TestWithParam.
class EasedMoves : public ActionTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EasedMoves, FollowTheCurveAndEndExactlyOnTheTarget)
{
    const EaseCase& c = GetParam();
    node->setPosition(0.f, 0.f);
    node->runAction(c.make(MoveTo::create(1.f, {100.f, 0.f})));
    // The frames of 0.25, 0.5 and 0.25 s are exact in binary and add up to exactly 1, so the last
    // one finishes the move without rounding.
    director()->stepFrame(0.25f);
    EXPECT_NEAR(node->getPositionX(), 100.f * c.curve(0.25f), 1e-3);
    director()->stepFrame(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100.f * c.curve(0.75f), 1e-3);
    director()->stepFrame(0.25f);
    EXPECT_EQ(node->getPositionX(), 100.f);
    // A finished action must also have left the node.
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    All, EasedMoves,
    ::testing::Values(
        EaseCase{"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, easing::backIn},
        EaseCase{"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, easing::backOut},
        EaseCase{"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, easing::backInOut},
        EaseCase{"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); },
                 [](float t) { return easing::elasticOut(t); }},
        EaseCase{"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
                 easing::exponentialIn},
        EaseCase{"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
                 easing::exponentialOut},
        EaseCase{"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
                 easing::exponentialInOut},
        EaseCase{"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, easing::sineIn},
        EaseCase{"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, easing::sineOut},
        EaseCase{"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, easing::sineInOut}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

TEST_F(ActionTest, ABackOutMoveOvershootsThenSettles)
{
    // The HUD's prompt: a 0.2 s fade together with a 0.2 s move eased with back-out.
    node->setOpacity(0);
    node->runAction(Spawn::create(FadeTo::create(0.2f, 255), EaseBackOut::create(MoveTo::create(0.2f, {96.f, 0.f}))));
    float farthest = 0.f;
    // Twelve frames of 1/60 s make up the 0.2 s. The position is recorded after each of them
    // because the overshoot is gone again by the end.
    for (int i = 0; i < 12; ++i) {
        director()->stepFrame(1.f / 60.f);
        farthest = std::max(farthest, node->getPositionX());
    }
    EXPECT_GT(farthest, 96.f);
    EXPECT_EQ(node->getPositionX(), 96.f);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, AnElasticMoveKeepsItsPeriodWhenCloned)
{
    // The start panel's blessing text: a 0.3 s move by 100 eased elastic-out, run from a copy.
    RefPtr<EaseElasticOut> original = EaseElasticOut::create(MoveBy::create(0.3f, {100.f, 0.f}), 0.45f);
    node->setPosition(0.f, 0.f);
    // Only the copy runs, so a clone that fell back to the default period would be off the curve
    // at the halfway check.
    node->runAction(original->clone());
    director()->stepFrame(0.15f);
    EXPECT_NEAR(node->getPositionX(), 100.f * easing::elasticOut(0.5f, 0.45f), 1e-3);
    director()->stepFrame(0.15f);
    EXPECT_EQ(node->getPositionX(), 100.f);
}

TEST_F(ActionTest, AnEasedSequenceStillRunsItsCallBackOnce)
{
    auto hits = zrtest::makeCounter();
    node->runAction(EaseSineInOut::create(
        Sequence::create(MoveTo::create(0.5f, {100.f, 0.f}), CallFunc::create(hits.get(), &zrtest::Counter::hit))));
    // Five steps of 0.1 s cover the 0.5 s move. The callback sits at the very end of the sequence,
    // so it runs only if the eased progress reaches the end; the two further steps show that it
    // does not run again.
    step(5, 0.1f);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(hits->hits, 1);
    step(2, 0.1f);
    EXPECT_EQ(hits->hits, 1);
}

TEST_F(ActionTest, EasingWithoutAnActionIsRefused)
{
    zrtest::LogCapture logs;
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
    EXPECT_EQ(logs.lines.size(), 1u);
}

} // namespace
