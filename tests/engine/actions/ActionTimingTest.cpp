// When actions update and finish, how containers pass time on, and how actions are managed.
#include "tests/support/ActionFixture.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/ActionManager.h"

#include <algorithm>

using namespace zrtest;

using namespace zen;
using zrtest::ActionTest;
using zrtest::ProbeAction;

namespace {

// Steps the director by chosen frame times and checks in which frame actions update, finish or
// hand time on. ProbeAction records the progress values it is given, from 0 to 1, and counters
// record call-backs, so the tests can compare exact frames and order. The table at the top covers
// a single timed action. The tests below it cover sequences, repeats and spawns, then starting,
// stopping, pausing and reusing actions, and what becomes of them when their node leaves the scene
// or dies.
struct TimingCase {
    const char* name;
    float duration;
    float dt;
    int framesToFinish;
};

void PrintTo(const TimingCase& c, std::ostream* os)
{
    *os << c.name;
}

class IntervalTiming : public ActionTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(IntervalTiming, FinishesAtTheFrameWhereElapsedReachesTheDurationWithOneFinalUpdate)
{
    const TimingCase& c = GetParam();
    std::vector<float> ts;
    node->runAction(ProbeAction::create(c.duration, &ts));
    int frames = 0;
    // The cap of 1000 frames turns an action that never ends into a failed check instead of a
    // hang.
    while (running() > 0 && frames < 1000) {
        director()->stepFrame(c.dt);
        ++frames;
    }
    EXPECT_EQ(frames, c.framesToFinish);
    // One recorded value per frame means that the finishing frame makes a single update and not an
    // ordinary one plus a final one.
    ASSERT_EQ(static_cast<int>(ts.size()), c.framesToFinish);
    EXPECT_EQ(ts.back(), 1.f);
    // Progress is held at 1 even when the last frame overshoots, and 1 is reported once.
    EXPECT_EQ(std::count(ts.begin(), ts.end(), 1.f), 1);
    EXPECT_TRUE(std::is_sorted(ts.begin(), ts.end()));
    step(3, c.dt);
    EXPECT_EQ(static_cast<int>(ts.size()), c.framesToFinish); // nothing after the end
}

// With 0.25 s in frames of 0.1 s the elapsed time is 0.1, 0.2, then 0.3, so the third frame ends
// it. Rounding in the summed 1/60 steps must not add a 61st frame. A duration of zero still takes
// one frame and gets its single update of 1.
INSTANTIATE_TEST_SUITE_P(Durations, IntervalTiming,
                         ::testing::Values(TimingCase{"one_second_at_60fps", 1.f, 1.f / 60.f, 60},
                                           TimingCase{"sum_of_float_frames_hits_exactly", 0.3f, 0.1f, 3},
                                           TimingCase{"overshooting_frame", 0.25f, 0.1f, 3},
                                           TimingCase{"one_frame", 0.5f, 0.5f, 1},
                                           TimingCase{"zero_duration", 0.f, 0.1f, 1},
                                           TimingCase{"fade_of_the_game_0_3s", 0.3f, 1.f / 60.f, 18}),
                         [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST_F(ActionTest, AnActionStartedDuringAFrameBeginsOnTheNextOne)
{
    std::vector<float> ts;
    node->runAction(ProbeAction::create(0.2f, &ts));
    // Starting an action does not update it. The next frame then counts in full: 0.1 of 0.2 s is
    // 0.5.
    EXPECT_TRUE(ts.empty());
    director()->stepFrame(0.1f);
    ASSERT_EQ(ts.size(), 1u);
    EXPECT_FLOAT_EQ(ts[0], 0.5f);
}

TEST_F(ActionTest, ASequencePassesLeftoverTimeToTheNextAction)
{
    node->runAction(Sequence::create(MoveBy::create(0.25f, {100.f, 0.f}), MoveBy::create(0.25f, {0.f, 100.f})));
    // 0.2 of 0.25 s is 80 of the 100 units, and the second move has not begun.
    director()->stepFrame(0.2f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 80.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0.f);
    director()->stepFrame(0.2f); // 0.05 finishes the first move, 0.15 goes to the second
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    // The leftover 0.15 of 0.25 s gives 60. Without the carry-over the second move would still be
    // at 0, and sequences would run longer at low frame rates.
    EXPECT_NEAR(node->getPositionY(), 60.f, 1e-3);
    director()->stepFrame(0.2f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.f);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, InstantActionsInARowRunInTheSameFrameInOrder)
{
    std::vector<std::string> calls;
    // The four counters write to one list, so the order between them can be compared and not just
    // their counts.
    auto a = zrtest::makeCounter("a", &calls), b = zrtest::makeCounter("b", &calls),
         c = zrtest::makeCounter("c", &calls), d = zrtest::makeCounter("d", &calls);
    node->runAction(Sequence::create(CallFunc::create(a.get(), &zrtest::Counter::hit),
                                     CallFunc::create(b.get(), &zrtest::Counter::hit), DelayTime::create(0.1f),
                                     CallFunc::create(c.get(), &zrtest::Counter::hit), DelayTime::create(0.2f),
                                     CallFunc::create(d.get(), &zrtest::Counter::hit)));
    director()->stepFrame(0.05f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    director()->stepFrame(0.05f); // the delay ends exactly: what follows runs in this frame
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    // 0.1 s has passed and the second delay ends at 0.3 s, so this long frame covers the rest.
    director()->stepFrame(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, RepeatRunsTheActionNTimesCarryingTimeOver)
{
    auto hits = zrtest::makeCounter();
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, {10.f, 0.f}), CallFunc::create(hits.get(), &zrtest::Counter::hit)), 3));
    director()->stepFrame(0.25f);
    EXPECT_EQ(hits->hits, 2);
    // Two rounds of 0.1 s leave 0.05 s for the third, which is half of its move: 10 + 10 + 5 = 25.
    // Each round moves on from where the last one ended.
    EXPECT_NEAR(node->getPositionX(), 25.f, 1e-3);
    director()->stepFrame(0.25f);
    EXPECT_EQ(hits->hits, 3);
    // The time left after the third round is dropped, so the node stops at 30.
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, RepeatOfAnInstantActionRunsAllTimesInOneFrame)
{
    auto hits = zrtest::makeCounter();
    node->runAction(Repeat::create(CallFunc::create(hits.get(), &zrtest::Counter::hit), 4));
    director()->stepFrame(0.01f);
    EXPECT_EQ(hits->hits, 4);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingAndCatchesUp)
{
    auto hits = zrtest::makeCounter();
    RefPtr<RepeatForever> forever = RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create(hits.get(), &zrtest::Counter::hit)));
    node->runAction(forever);
    director()->stepFrame(0.25f);
    EXPECT_EQ(hits->hits, 2);
    director()->stepFrame(0.25f);
    // The 0.05 s left from the first frame still counts: 0.05 + 0.25 makes three more rounds, 2 +
    // 3 = 5. The hundred steps below add one round each, which gives 105.
    EXPECT_EQ(hits->hits, 5);
    step(100, 0.1f);
    EXPECT_EQ(hits->hits, 105);
    EXPECT_EQ(running(), 1u);
}

TEST_F(ActionTest, RepeatForeverOfAnInstantActionRunsOncePerFrame)
{
    auto hits = zrtest::makeCounter();
    // An instant action uses up no time, so catching up as in the test above would never leave the
    // frame. One run per frame is the limit here, whereas Repeat may do all its runs at once
    // because their number is fixed.
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create(hits.get(), &zrtest::Counter::hit))));
    step(3, 0.1f);
    EXPECT_EQ(hits->hits, 3);
}

TEST_F(ActionTest, ASpawnRunsItsActionsTogetherAndEndsWithTheLongest)
{
    std::vector<float> shortTs, longTs;
    node->runAction(Spawn::create(ProbeAction::create(0.2f, &shortTs), ProbeAction::create(0.4f, &longTs)));
    step(2, 0.1f);
    EXPECT_EQ(shortTs.back(), 1.f);
    EXPECT_EQ(running(), 1u);
    step(2, 0.1f);
    EXPECT_EQ(shortTs.size(), 2u); // finished, not updated again
    EXPECT_EQ(longTs.size(), 4u);
    EXPECT_EQ(longTs.back(), 1.f);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, TagsFindAndStopActions)
{
    // runAction returns the action it was given, so the tag can be set after the start. The test
    // holds no reference, so move is not dereferenced once the action has been stopped.
    Action* move = node->runAction(MoveBy::create(1.f, {100.f, 0.f}));
    move->setTag(7);
    Action* fade = node->runAction(FadeTo::create(1.f, 0));
    fade->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    director()->stepFrame(0.5f);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(running(), 1u);
    director()->stepFrame(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f); // the move stopped where it was
    // The fade is at about 127 after 0.5 s and 64 after 0.75 s, so a value below 100 proves that
    // it went on after the move was stopped.
    EXPECT_LT(node->getOpacity(), 100);
    node->stopAllActions();
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, RemoveSelfRemovesTheNodeAndEndsItsSequence)
{
    auto after = zrtest::makeCounter();
    Node* child = Node::create(); // held by the scene only once the pool drains
    scene->addChild(child);
    child->runAction(Sequence::create(MoveBy::create(0.1f, {5.f, 0.f}), RemoveSelf::create(),
                                      CallFunc::create(after.get(), &zrtest::Counter::hit)));
    director()->stepFrame(0.f); // drain
    // With the scene as the sole owner, removal really destroys the child while its own sequence
    // is running, which is the case under test.
    ASSERT_EQ(child->getReferenceCount(), 1u);
    director()->stepFrame(0.2f); // the child is removed and dies after its action lets it go
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(after->hits, 0); // cleanup stopped the rest of the sequence
    // Asks the manager and not the child, because the child pointer is dangling by now. The one
    // node left in the scene is the fixture's.
    EXPECT_EQ(director()->getActionManager()->numberOfRunningActions(), 0u);
    // More frames would expose a manager that still held on to the dead node.
    step(2, 0.1f);
}

TEST_F(ActionTest, StoppingFromACallBackEndsTheSequenceThere)
{
    std::vector<std::string> calls;
    auto first = zrtest::makeCounter("first", &calls), second = zrtest::makeCounter("second", &calls);
    // The stop comes from inside the sequence that is being updated, so the sequence has to
    // survive the call and notice that it must not go on to the second call-back.
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         first->hit();
                                         node->stopAllActions();
                                     }),
                                     CallFunc::create(second.get(), &zrtest::Counter::hit)));
    director()->stepFrame(0.1f);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters)
{
    // The reference keeps the node alive while no scene owns it, both before it enters and after
    // it leaves.
    RefPtr<Node> outside = Node::create();
    outside->runAction(MoveBy::create(0.2f, {10.f, 0.f}));
    step(3, 0.1f);
    EXPECT_EQ(outside->getPositionX(), 0.f);
    scene->addChild(outside);
    director()->stepFrame(0.1f);
    // The 0.3 s spent outside are not made up: the move starts at zero on entry, and 0.1 of 0.2 s
    // gives 5.
    EXPECT_FLOAT_EQ(outside->getPositionX(), 5.f);
    outside->removeFromParentAndCleanup(false); // leaves: paused again, not stopped
    director()->stepFrame(0.1f);
    EXPECT_FLOAT_EQ(outside->getPositionX(), 5.f);
    EXPECT_EQ(outside->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, PausedNodesKeepTheirActionsUntilResumed)
{
    node->runAction(MoveBy::create(0.4f, {40.f, 0.f}));
    director()->stepFrame(0.1f);
    node->pauseSchedulerAndActions();
    // These 0.5 s would have finished the 0.4 s move had it not been paused. The 20 after resuming
    // shows that the paused time is not added later.
    step(5, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
    node->resumeSchedulerAndActions();
    director()->stepFrame(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.f);
}

TEST_F(ActionTest, ARunningActionIsNotStartedTwice)
{
    zrtest::LogCapture logs;
    RefPtr<Node> other = Node::create();
    scene->addChild(other);
    Action* move = node->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    // An action serves one node at a time, so the second start is refused with a log line and the
    // first node keeps it.
    other->runAction(move);
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(logs.lines.size(), 2u);
    // A clone runs on its own.
    other->runAction(move->clone());
    director()->stepFrame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 5.f);
}

TEST_F(ActionTest, AnActionCanBeRunAgainAfterItFinished)
{
    // The reference keeps the finished action for the second run. That run starts from the node's
    // current position, so the moves add up to 20.
    RefPtr<Action> move = MoveBy::create(0.1f, {10.f, 0.f});
    node->runAction(move);
    director()->stepFrame(0.1f);
    EXPECT_FALSE(move->isRunning());
    node->runAction(move);
    director()->stepFrame(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.f);
}

TEST_F(ActionTest, ContainersRefuseNullActions)
{
    zrtest::LogCapture logs;
    // A single null refuses the whole list. An empty list is refused too, as the Spawn line shows,
    // and each refusal logs one line.
    EXPECT_EQ(Sequence::create({MoveBy::create(1.f, {}), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(logs.lines.size(), 4u);
}

TEST_F(ActionTest, ADyingNodeTakesItsActionsWithIt)
{
    {
        RefPtr<Node> temp = Node::create();
        scene->addChild(temp);
        temp->runAction(RepeatForever::create(MoveBy::create(0.1f, {1.f, 0.f})));
        temp->removeFromParentAndCleanup(false); // no cleanup: the actions stay with the node
        // This frame drains the pool, as in the removal test above, so that temp is the node's
        // last owner when the block ends.
        director()->stepFrame(0.f);
        EXPECT_EQ(director()->getActionManager()->numberOfRunningActions(), 1u);
    }
    EXPECT_EQ(director()->getActionManager()->numberOfRunningActions(), 0u);
    // The repeat would still be running here, so these frames would reach the dead node if the
    // manager had kept the action.
    step(2, 0.1f);
}

} // namespace
