// The injectable wall clock.
#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace zen;

namespace {

// Checks the wall clock by putting a hand-driven clock in its place for the length of a scope and
// reading the time back in microseconds and seconds. The scope is declared after its clock, so it
// is destroyed first and the clock is never left installed after its own end.
TEST(ClockTest, AManualClockMovesOnlyWhenTold)
{
    ManualClock clock(1'700'000'000'500'000);
    ScopedClock scope(&clock);
    EXPECT_EQ(wallMicros(), 1'700'000'000'500'000);
    EXPECT_DOUBLE_EQ(wallSeconds(), 1'700'000'000.5);
    EXPECT_EQ(wallTimeSeconds(), 1'700'000'000);
    // 480.25 s adds 480'250'000 microseconds to the half second already there, which gives
    // ...480'750'000.
    clock.advanceSeconds(480.25);
    EXPECT_EQ(wallMicros(), 1'700'000'480'750'000);
    clock.advanceSeconds(-1000.0); // a clock set back
    EXPECT_EQ(wallTimeSeconds(), 1'699'999'480);
}

TEST(ClockTest, WholeSecondsRoundDownAlsoBeforeTheEpoch)
{
    ManualClock clock(-1);
    ScopedClock scope(&clock);
    EXPECT_EQ(wallTimeSeconds(), -1);
    clock.setMicros(-1'000'000);
    EXPECT_EQ(wallTimeSeconds(), -1);
    // This is -1.000001 s: cutting towards zero would give -1, rounding down gives -2.
    clock.setMicros(-1'000'001);
    EXPECT_EQ(wallTimeSeconds(), -2);
}

TEST(ClockTest, LeavingTheScopeRestoresTheSystemClock)
{
    {
        ManualClock clock(0);
        ScopedClock scope(&clock);
        EXPECT_EQ(wallTimeSeconds(), 0);
    }
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    EXPECT_NEAR(static_cast<double>(wallTimeSeconds()), static_cast<double>(now), 2.0);
}

} // namespace
