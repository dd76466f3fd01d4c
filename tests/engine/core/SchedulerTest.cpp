// The scheduler: order of updates and timers, intervals with catch-up, repeats, delays, pausing,
// and changes made from inside callbacks.
#include "engine/core/Scheduler.h"

#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "tests/support/GlobalGuard.h"

using zen::RefPtr;
using zen::Scheduler;

namespace {

// A schedulable target that records each dt it receives and can run a hook from inside its own
// callback. The destructor unregisters the probe, so a probe whose last reference goes takes its
// timers and update along. It calls through sched, so the scheduler must still exist at that
// moment.
struct Probe : zen::Ref {
    Probe(std::string n, std::vector<std::string>* j, Scheduler* s) : name(std::move(n)), journal(j), sched(s) {}
    ~Probe() override { sched->unscheduleAllForTarget(this); }
    void tick(float dt)
    {
        args.push_back(dt);
        if (journal)
            journal->push_back(name);
        // The hook comes last, after the dt and the name are recorded. It may unschedule,
        // reschedule or give up the test's reference, and the records are complete by then.
        if (onTick)
            onTick(this);
    }
    void tock(float dt)
    {
        tockArgs.push_back(dt);
        if (journal)
            journal->push_back(name + ".tock");
    }
    void update(float dt)
    {
        updateArgs.push_back(dt);
        if (journal)
            journal->push_back(name + ".update");
        if (onUpdate)
            onUpdate(this);
    }
    // Adds up the dt values given to tick only; tock and update keep separate lists so that a test
    // can tell which callback ran.
    float sum() const
    {
        float s = 0.f;
        for (float a : args)
            s += a;
        return s;
    }

    std::string name;
    std::vector<std::string>* journal;
    Scheduler* sched;
    std::vector<float> args, tockArgs, updateArgs;
    std::function<void(Probe*)> onTick, onUpdate;
};

// One shared value per method, so that scheduling, unscheduling and queries all name a callback by
// the same selector.
const zen::SelSchedule kTick = zen::toSelSchedule(&Probe::tick);
const zen::SelSchedule kTock = zen::toSelSchedule(&Probe::tock);
const zen::SelSchedule kUpdate = zen::toSelSchedule(&Probe::update);

class SchedulerTest : public zrtest::GuardedTest {
protected:
    // The new object already carries one reference and the RefPtr adds another. Releasing the
    // first leaves the RefPtr as sole owner, so the probe dies when the test drops its pointer.
    RefPtr<Probe> probe(const std::string& name)
    {
        auto* p = new Probe(name, &journal, &sched);
        RefPtr<Probe> r(p);
        p->release();
        return r;
    }
    void run(int frames, float dt)
    {
        for (int i = 0; i < frames; ++i)
            sched.update(dt);
    }

    // Probes keep raw pointers to both members. Tests hold their probes in locals of the test
    // body, which are destroyed before the fixture and therefore before these.
    Scheduler sched;
    std::vector<std::string> journal;
};

// Sorted by priority the entries are b and d at -5, c at 0, a at 3 and e at 10. The tie between b
// and d is settled by the order of registration.
TEST_F(SchedulerTest, UpdatesRunByPriorityWithTiesInOrderThenTimers)
{
    auto timer = probe("timer");
    sched.schedule(timer.get(), kTick, 0.f, false); // scheduled first, still runs after every update
    // Holds the references for the whole test. Without it each probe would die at the end of its
    // loop pass, and its destructor would remove the update just registered.
    std::vector<RefPtr<Probe>> keep;
    const std::vector<std::pair<std::string, int>> entries{{"a", 3}, {"b", -5}, {"c", 0}, {"d", -5}, {"e", 10}};
    for (const auto& [name, priority] : entries) {
        keep.push_back(probe(name));
        sched.scheduleUpdate(keep.back().get(), kUpdate, priority, false);
    }
    sched.update(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.update", "d.update", "c.update", "a.update", "e.update", "timer"}));
}

// One row of the timer table. The repeat value counts the calls after the first, so 0 means one
// call, 2 means three and 19 means twenty.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> callsAfterFrame; // cumulative calls after each frame
    bool scheduledAtEnd;
};

void PrintTo(const TimerCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the scheduler fixture with the table rows, so each row starts with its own scheduler and
// journal.
class SchedulerTimerTable : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SchedulerTimerTable, CallsHappenAtTheRightFrames)
{
    const TimerCase& c = GetParam();
    auto p = probe("p");
    sched.schedule(p.get(), kTick, c.interval, c.repeat, c.delay, false);
    // The loops below index callsAfterFrame by frame, so a row with too few entries must stop here
    // instead of reading past the end.
    ASSERT_EQ(static_cast<int>(c.callsAfterFrame.size()), c.frames);
    for (int f = 0; f < c.frames; ++f) {
        sched.update(c.dt);
        EXPECT_EQ(static_cast<int>(p->args.size()), c.callsAfterFrame[f]) << c.name << " frame " << f + 1;
    }
    EXPECT_EQ(sched.isScheduled(p.get(), kTick), c.scheduledAtEnd) << c.name;
    // Every call reports the time since the previous one, so the arguments add up to the time
    // that passed up to the last call.
    if (!p->args.empty()) {
        // The last call happened in the first frame whose cumulative count equals the final total.
        // For counts 1, 2, 3, 3, 3 that is frame 3, so with a dt of 0.1 the arguments must add up
        // to 0.3; the two idle frames after it do not count.
        int lastCallFrame = 0;
        for (int f = 0; f < c.frames; ++f)
            if (c.callsAfterFrame[f] == static_cast<int>(p->args.size())) {
                lastCallFrame = f + 1;
                break;
            }
        EXPECT_NEAR(p->sum(), lastCallFrame * c.dt, 1e-4) << c.name;
    }
}

// The expected counts come from the total time passed. With an interval of 0.25 and frames of 0.1,
// calls fall due at 0.25, 0.5, 0.75 and 1.0 s, which are frames 3, 5, 8 and 10. With a delay, the
// first call comes when the delay ends: 0.5 s is frame 2 at 0.25 per frame. Steps of 5 ms at 60
// frames a second give 3, 6 and then 10 calls, because 0.05 s holds exactly ten steps.
INSTANTIATE_TEST_SUITE_P(
    Timers, SchedulerTimerTable,
    ::testing::Values(
        TimerCase{"every frame", 0.f, Scheduler::kRepeatForever, 0.f, 0.1f, 3, {1, 2, 3}, true},
        TimerCase{"remainder carries over",
                  0.25f,
                  Scheduler::kRepeatForever,
                  0.f,
                  0.1f,
                  10,
                  {0, 0, 1, 1, 2, 2, 2, 3, 3, 4},
                  true},
        TimerCase{"long frames catch up", 0.1f, Scheduler::kRepeatForever, 0.f, 0.35f, 2, {3, 7}, true},
        TimerCase{"repeat 2 is three calls", 0.1f, 2, 0.f, 0.1f, 5, {1, 2, 3, 3, 3}, false},
        TimerCase{"delay then interval", 0.25f, Scheduler::kRepeatForever, 0.5f, 0.25f, 4, {0, 1, 2, 3}, true},
        TimerCase{"once after a delay", 0.f, 0, 0.3f, 0.1f, 5, {0, 0, 1, 1, 1}, false},
        TimerCase{"once without delay is next update", 0.f, 0, 0.f, 0.1f, 2, {1, 1}, false},
        TimerCase{
            "shake: 20 steps of 5 ms in 0.1 s", 0.005f, 19, 0.f, 1.f / 60.f, 7, {3, 6, 10, 13, 16, 20, 20}, false}),
    [](const ::testing::TestParamInfo<TimerCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "repeat 2 is
        // three calls" becomes "repeat_2_is_three_calls". The cast is needed because isalnum is
        // undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(SchedulerTest, ExtraCatchUpCallsOfOneFrameReceiveZero)
{
    auto p = probe("p");
    sched.schedule(p.get(), kTick, 0.1f, false);
    // Three intervals of 0.1 fit into 0.35 and 0.05 is left over. The first call reports the whole
    // frame and the others zero, which keeps the sum of the arguments equal to the time that
    // passed.
    sched.update(0.35f);
    ASSERT_EQ(p->args.size(), 3u);
    EXPECT_FLOAT_EQ(p->args[0], 0.35f);
    EXPECT_EQ(p->args[1], 0.f);
    EXPECT_EQ(p->args[2], 0.f);
    sched.update(0.05f); // 0.05 carried + 0.05 = one more interval
    ASSERT_EQ(p->args.size(), 4u);
    EXPECT_FLOAT_EQ(p->args[3], 0.05f);
}

TEST_F(SchedulerTest, SchedulingAgainOnlyChangesTheInterval)
{
    auto p = probe("p");
    sched.schedule(p.get(), kTick, 1.f, 1, 0.f, false); // two calls in all
    // Half of the one-second interval is counted without a call. That half second must survive the
    // second schedule call.
    sched.update(0.5f);
    sched.schedule(p.get(), kTick, 0.25f, 5, 0.f, false); // new interval; repeat stays 1
    EXPECT_EQ(sched.timerCount(), 1u);
    sched.update(0.25f); // 0.75 s counted: would be three calls at the new interval
    // Exactly two calls rule out both other outcomes: a repeat replaced by 5 would allow three,
    // and a time count started afresh would give only one.
    EXPECT_EQ(p->args.size(), 2u);
    EXPECT_FALSE(sched.isScheduled(p.get(), kTick));
}

TEST_F(SchedulerTest, ACallbackThatReschedulesItselfInItsLastCallRunsAgain)
{
    auto p = probe("p");
    int again = 1;
    p->onTick = [&](Probe* self) {
        // The first call finds 1 and schedules a new single call; the second finds 0 and does not.
        // The timer is in its last permitted call at that moment, so its removal must not take the
        // new request with it. The third frame has nothing left to run.
        if (again-- > 0)
            sched.schedule(self, kTick, 0.f, 0, 0.f, false);
    };
    sched.schedule(p.get(), kTick, 0.f, 0, 0.f, false);
    run(3, 0.1f);
    EXPECT_EQ(p->args.size(), 2u);
    EXPECT_FALSE(sched.isScheduled(p.get(), kTick));
}

TEST_F(SchedulerTest, UnschedulingFromACallbackStopsLaterCallsOfTheSameFrame)
{
    auto a = probe("a");
    auto b = probe("b");
    // The timer of a was scheduled first and so runs first. It removes b, whose turn in this frame
    // is still to come, and then itself while its own call is in progress.
    a->onTick = [&](Probe* self) {
        sched.unschedule(b.get(), kTick);
        sched.unschedule(self, kTick);
    };
    sched.schedule(a.get(), kTick, 0.f, false);
    sched.schedule(b.get(), kTick, 0.f, false);
    run(3, 0.1f);
    EXPECT_EQ(a->args.size(), 1u);
    EXPECT_TRUE(b->args.empty());
    EXPECT_EQ(sched.timerCount(), 0u);
}

TEST_F(SchedulerTest, SchedulingFromACallbackStartsOnTheNextFrame)
{
    auto a = probe("a");
    auto c = probe("c");
    // This runs on both frames. The timer is guarded by a query, while the update is requested
    // again each time and still runs once per frame, since a target has only one update.
    a->onTick = [&](Probe*) {
        if (!sched.isScheduled(c.get(), kTick))
            sched.schedule(c.get(), kTick, 0.f, false);
        sched.scheduleUpdate(c.get(), kUpdate, -100, false);
    };
    sched.schedule(a.get(), kTick, 0.f, false);
    sched.update(0.1f);
    EXPECT_TRUE(c->args.empty());
    EXPECT_TRUE(c->updateArgs.empty());
    EXPECT_TRUE(sched.isScheduled(c.get(), kTick));
    EXPECT_TRUE(sched.isUpdateScheduled(c.get()));
    sched.update(0.1f);
    EXPECT_EQ(c->args.size(), 1u);
    EXPECT_EQ(c->updateArgs.size(), 1u);
    EXPECT_FLOAT_EQ(c->args[0], 0.1f); // counting began on the frame after scheduling
}

// Priority 0 runs before 1, so the second update is removed after the pass has begun but before
// its turn.
TEST_F(SchedulerTest, AnUpdateCanUnscheduleAnotherUpdateLaterInOrder)
{
    auto first = probe("first");
    auto second = probe("second");
    first->onUpdate = [&](Probe*) { sched.unscheduleUpdate(second.get()); };
    sched.scheduleUpdate(first.get(), kUpdate, 0, false);
    sched.scheduleUpdate(second.get(), kUpdate, 1, false);
    sched.update(0.1f);
    EXPECT_TRUE(second->updateArgs.empty());
    EXPECT_FALSE(sched.isUpdateScheduled(second.get()));
}

// Target and interval are the same for both timers, so the selector alone decides which one is
// removed.
TEST_F(SchedulerTest, TimersOfOneTargetAreKeyedBySelector)
{
    auto p = probe("p");
    sched.schedule(p.get(), kTick, 0.f, false);
    sched.schedule(p.get(), kTock, 0.f, false);
    sched.unschedule(p.get(), kTick);
    sched.update(0.1f);
    EXPECT_TRUE(p->args.empty());
    EXPECT_EQ(p->tockArgs.size(), 1u);
}

TEST_F(SchedulerTest, PausedTargetsNeitherRunNorCountTime)
{
    auto p = probe("p");
    auto other = probe("other");
    sched.schedule(p.get(), kTick, 0.3f, false);
    sched.scheduleUpdate(p.get(), kUpdate, 0, false);
    sched.schedule(other.get(), kTick, 0.f, false);
    // Counts 0.2 of the 0.3 s interval and runs the update once before the pause.
    sched.update(0.2f);
    sched.pauseTarget(p.get());
    EXPECT_TRUE(sched.isTargetPaused(p.get()));
    run(5, 0.2f);
    EXPECT_TRUE(p->args.empty());
    EXPECT_EQ(p->updateArgs.size(), 1u);
    // One call before the pause and five during it: pausing one target leaves the others running.
    EXPECT_EQ(other->args.size(), 6u);
    sched.resumeTarget(p.get());
    sched.update(0.05f); // 0.25 s counted in all: not yet
    EXPECT_TRUE(p->args.empty());
    // Brings the counted time to 0.3 s. The full second spent paused is left out; otherwise the
    // call would have come in the first frame after resuming.
    sched.update(0.05f);
    EXPECT_EQ(p->args.size(), 1u);
}

// The pause belongs to the target, not to a single timer, so scheduling the second selector
// unpaused does not wake the first.
TEST_F(SchedulerTest, SchedulingPausedPausesTheTargetUntilResumed)
{
    auto p = probe("p");
    sched.schedule(p.get(), kTick, 0.f, true);
    sched.schedule(p.get(), kTock, 0.f, false); // joins the paused target
    sched.update(0.1f);
    EXPECT_TRUE(p->args.empty());
    EXPECT_TRUE(p->tockArgs.empty());
    sched.resumeTarget(p.get());
    sched.update(0.1f);
    EXPECT_EQ(p->args.size(), 1u);
    EXPECT_EQ(p->tockArgs.size(), 1u);
}

TEST_F(SchedulerTest, TimeScaleScalesEveryDt)
{
    auto p = probe("p");
    sched.setTimeScale(0.5f);
    sched.scheduleUpdate(p.get(), kUpdate, 0, false);
    sched.schedule(p.get(), kTick, 0.1f, false);
    sched.update(0.2f);
    ASSERT_EQ(p->updateArgs.size(), 1u);
    EXPECT_FLOAT_EQ(p->updateArgs[0], 0.1f);
    // The timer counts scaled time too: 0.2 becomes 0.1, which is one interval. Unscaled time
    // would have given two calls.
    EXPECT_EQ(p->args.size(), 1u);
}

TEST_F(SchedulerTest, ATargetThatLosesItsLastReferenceInItsCallbackIsSafe)
{
    auto p = probe("p");
    auto later = probe("later");
    // The hook clears p, so the scheduling calls go through this plain pointer. It dangles after
    // the first update and must not be used from then on.
    Probe* raw = p.get();
    raw->onTick = [&](Probe*) { p = nullptr; }; // the scheduler's own hold keeps it alive until return
    sched.schedule(raw, kTick, 0.f, false);
    // A second timer on the dying target. It comes after the tick in the same pass, so the
    // scheduler has to get past it once the probe is gone.
    sched.schedule(raw, kTock, 0.f, false);
    sched.schedule(later.get(), kTick, 0.f, false);
    sched.update(0.1f);
    EXPECT_EQ(later->args.size(), 1u);
    EXPECT_EQ(sched.timerCount(), 1u); // the dead target's timers are gone
    sched.update(0.1f);
    EXPECT_EQ(later->args.size(), 2u);
}

// In the first frame b's update runs, then a's timer clears everything, so b's timer never gets
// its turn. The second frame checks that nothing comes back.
TEST_F(SchedulerTest, UnscheduleAllFromACallbackStopsEverything)
{
    auto a = probe("a");
    auto b = probe("b");
    a->onTick = [&](Probe*) { sched.unscheduleAll(); };
    sched.schedule(a.get(), kTick, 0.f, false);
    sched.schedule(b.get(), kTick, 0.f, false);
    sched.scheduleUpdate(b.get(), kUpdate, 0, false);
    sched.update(0.1f);
    sched.update(0.1f);
    EXPECT_EQ(a->args.size(), 1u);
    EXPECT_TRUE(b->args.empty());
    EXPECT_EQ(b->updateArgs.size(), 1u); // updates ran before the timer that stopped everything
    EXPECT_EQ(sched.timerCount(), 0u);
    EXPECT_FALSE(sched.isUpdateScheduled(b.get()));
}

// The second request for the same target must not add a second entry, whatever priority it asks
// for. Two entries would show up as two calls in one frame.
TEST_F(SchedulerTest, AnUpdateIsRegisteredOncePerTarget)
{
    auto p = probe("p");
    sched.scheduleUpdate(p.get(), kUpdate, 5, false);
    sched.scheduleUpdate(p.get(), kUpdate, -5, false);
    sched.update(0.1f);
    EXPECT_EQ(p->updateArgs.size(), 1u);
}

} // namespace
