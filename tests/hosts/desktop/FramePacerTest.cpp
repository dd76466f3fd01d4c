// The frame pacer: deadlines follow an absolute schedule, late wake-ups do not add up, a stall
// starts the schedule afresh, and the real clock's wait is a sleep.
#include "hosts/desktop/FramePacer.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using zen::FramePacer;
using zen::PacerClock;

constexpr std::int64_t kMs = 1'000'000;
constexpr double kInterval = 1.0 / 60.0;
constexpr std::int64_t kIntervalNs = static_cast<std::int64_t>(kInterval * 1e9);

// A clock that only moves when told to; each sleep ends `oversleepNs` after its deadline, as a
// loaded machine's wake-ups do.
class FakeClock final : public PacerClock {
public:
    std::int64_t nowNs() const override { return now; }
    void sleepUntil(std::int64_t deadlineNs) const override
    {
        ++sleeps;
        if (deadlineNs > now)
            now = deadlineNs + oversleepNs;
    }

    mutable std::int64_t now = 1'000 * kMs;
    mutable int sleeps = 0;
    std::int64_t oversleepNs = 0;
};

// Runs `frames` frames of `workNs` each on `clock`, paced by `pacer`; returns when the last began.
std::int64_t runFrames(FramePacer& pacer, FakeClock& clock, int frames, std::int64_t workNs)
{
    std::int64_t start = clock.now;
    for (int i = 0; i < frames; ++i) {
        start = clock.now;
        clock.now += workNs;
        pacer.waitForNextFrame(start, kInterval);
    }
    return start;
}

TEST(FramePacer, LateWakeUpsDoNotAddUp)
{
    // Every wake-up 0.4 ms late: counted from each frame's own start, 600 frames would take
    // 600 × 0.4 ms = 240 ms longer than 10 s.
    FakeClock clock;
    clock.oversleepNs = 400'000;
    FramePacer pacer(&clock);
    const std::int64_t first = clock.now;
    runFrames(pacer, clock, 600, 5 * kMs);
    EXPECT_NEAR(static_cast<double>(clock.now - first), 600.0 * kIntervalNs, 1.0 * kMs);
}

TEST(FramePacer, TheFirstDeadlineIsOneIntervalAfterTheFrameBegan)
{
    FakeClock clock;
    FramePacer pacer(&clock);
    const std::int64_t start = clock.now;
    clock.now += 3 * kMs;
    EXPECT_EQ(pacer.waitForNextFrame(start, kInterval), start + kIntervalNs);
    EXPECT_EQ(clock.now, start + kIntervalNs);
}

TEST(FramePacer, ASlowFrameIsMadeUpByTheNextWithoutAStall)
{
    FakeClock clock;
    FramePacer pacer(&clock);
    const std::int64_t start = clock.now;
    runFrames(pacer, clock, 1, 2 * kMs);
    // Half an interval over: no sleep, and the frame after it makes up the time.
    const std::int64_t slowStart = clock.now;
    clock.now += kIntervalNs + kIntervalNs / 2;
    EXPECT_EQ(pacer.waitForNextFrame(slowStart, kInterval), start + 2 * kIntervalNs);
    EXPECT_EQ(clock.now, slowStart + kIntervalNs + kIntervalNs / 2) << "a frame already late does not wait";
    runFrames(pacer, clock, 1, 2 * kMs);
    EXPECT_EQ(clock.now, start + 3 * kIntervalNs) << "back on the schedule";
}

TEST(FramePacer, AfterAStallTheScheduleStartsAgainFromNow)
{
    FakeClock clock;
    FramePacer pacer(&clock);
    runFrames(pacer, clock, 10, 2 * kMs);
    const std::int64_t stallStart = clock.now;
    clock.now += 1'000 * kMs;
    pacer.waitForNextFrame(stallStart, kInterval);
    const std::int64_t resumed = clock.now;
    // No burst of 59 frames to catch up on the lost second: each frame waits its interval again.
    for (int i = 1; i <= 5; ++i) {
        runFrames(pacer, clock, 1, 2 * kMs);
        EXPECT_EQ(clock.now, resumed + i * kIntervalNs) << "frame " << i << " after the stall";
    }
}

TEST(FramePacer, NoIntervalMeansNoWaitAndAFreshScheduleAfterwards)
{
    FakeClock clock;
    FramePacer pacer(&clock);
    runFrames(pacer, clock, 3, 2 * kMs);
    const int sleeps = clock.sleeps;
    const std::int64_t before = clock.now;
    pacer.waitForNextFrame(before, 0.0);
    pacer.waitForNextFrame(before, -1.0);
    EXPECT_EQ(clock.now, before);
    EXPECT_EQ(clock.sleeps, sleeps);
    // Pacing again: one interval from the frame that starts it, not from the old schedule.
    clock.now += 500 * kMs;
    const std::int64_t start = clock.now;
    clock.now += 2 * kMs;
    EXPECT_EQ(pacer.waitForNextFrame(start, kInterval), start + kIntervalNs);
}

// Processor time this thread has used, nanoseconds.
std::int64_t threadCpuNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

TEST(FramePacer, TheRealClockSleepsUntilTheFrameIsDue)
{
    FramePacer pacer;
    const std::int64_t start = pacer.nowNs();
    const std::int64_t cpuBefore = threadCpuNs();
    const std::int64_t due = pacer.waitForNextFrame(start, 0.02);
    EXPECT_EQ(due, start + 20 * kMs);
    EXPECT_GE(pacer.nowNs(), due) << "the next frame was not due yet";
    // A spinning wait would use about all of the 20 ms; a sleep uses next to none.
    EXPECT_LT(threadCpuNs() - cpuBefore, 10 * kMs);
    // A deadline already passed returns at once.
    const std::int64_t before = pacer.nowNs();
    FramePacer::monotonicClock().sleepUntil(before - 1);
    EXPECT_LT(pacer.nowNs() - before, 250 * kMs);
}

} // namespace
