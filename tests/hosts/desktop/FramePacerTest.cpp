// The frame pacer: it waits until the deadline and not before; a deadline already passed costs nothing.
#include "hosts/desktop/FramePacer.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using zen::FramePacer;

// Processor time this thread has used, nanoseconds.
std::int64_t threadCpuNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

TEST(FramePacer, WaitsUntilTheFrameIsDueAndSleepsMeanwhile)
{
    const std::int64_t start = FramePacer::nowNs();
    const std::int64_t cpuBefore = threadCpuNs();
    FramePacer::waitForNextFrame(start, 0.02);
    const std::int64_t waited = FramePacer::nowNs() - start;
    EXPECT_GE(waited, 20'000'000) << "the next frame was not due yet";
    // A spinning wait would use about all of the 20 ms; a sleep uses next to none.
    EXPECT_LT(threadCpuNs() - cpuBefore, 10'000'000);
}

TEST(FramePacer, AFrameThatRanLateDoesNotWait)
{
    // Began a second ago with half a second to spend: due already. A wait counted from now
    // instead of from the frame's start would take half a second.
    const std::int64_t before = FramePacer::nowNs();
    FramePacer::waitForNextFrame(before - 1'000'000'000, 0.5);
    FramePacer::waitForNextFrame(before, 0.0);
    FramePacer::sleepUntil(before - 1);
    EXPECT_LT(FramePacer::nowNs() - before, 250'000'000);
}

} // namespace
