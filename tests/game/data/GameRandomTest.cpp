// The shared random helpers: ranges, scaling, seeding and the weighted choice rule.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/base/Clock.h"
#include "game/data/GameRandom.h"

TEST(GameRandom, IntBetweenIsInclusiveWhicheverOrderTheBoundsCome)
{
    // Each range comes in both orders and is drawn from the same seed. With 2000 draws over at
    // most five values, a value that never appears points to a wrong range, not to bad luck.
    for (auto [a, b] : std::vector<std::pair<int, int>>{{3, 7}, {7, 3}, {-2, 2}, {2, -2}}) {
        seedRandom(1234);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = randomIntBetween(a, b);
            ASSERT_GE(v, std::min(a, b));
            ASSERT_LE(v, std::max(a, b));
            seen.insert(v);
        }
        // The draws are already known to lie within the bounds, so the count alone proves that
        // each value occurred: for 3 and 7 it must be |7 - 3| + 1 = 5.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(std::abs(b - a) + 1)) << a << ".." << b;
    }
}

TEST(GameRandom, IntBetweenEqualBoundsAndFullRange)
{
    seedRandom(5);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(randomIntBetween(9, 9), 9);
    // The widest range must neither overflow nor leave it.
    bool negative = false, positive = false;
    // The distance between these bounds is 2^32 - 1, which does not fit in an int. Seeing both
    // signs rules out a result stuck in one half of the range.
    for (int i = 0; i < 200; ++i) {
        const int v = randomIntBetween(INT_MAX, INT_MIN);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(GameRandom, FloatBetweenStaysInsideWhicheverOrder)
{
    seedRandom(99);
    for (int i = 0; i < 1000; ++i) {
        // The larger bound is passed first on purpose. The smaller one may be returned, the larger
        // one may not.
        const float v = randomFloatBetween(0.85f, 0.15f);
        ASSERT_GE(v, 0.15f);
        ASSERT_LT(v, 0.85f);
    }
    EXPECT_EQ(randomFloatBetween(2.5f, 2.5f), 2.5f);
}

TEST(GameRandom, DrawIsTheNext31BitValueScaledBy2PowMinus31)
{
    // Seeding twice with the same value makes the raw number and the scaled draw start from the
    // same generator step. The largest raw value, 2^31 - 1, still scales to less than 1.
    seedRandom(77);
    const long raw = randomNext31();
    seedRandom(77);
    EXPECT_DOUBLE_EQ(randomDraw(), static_cast<double>(raw) / 2147483648.0);
    for (int i = 0; i < 1000; ++i) {
        const double r = randomDraw();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(GameRandom, SameSeedGivesTheSameSequence)
{
    // Draws from the shared generator and advances it, so each call needs its own seeding first.
    auto sequence = [] {
        std::vector<int> out;
        for (int i = 0; i < 16; ++i)
            out.push_back(randomIntBetween(0, 1000000));
        return out;
    };
    seedRandom(2024);
    const auto first = sequence();
    seedRandom(2024);
    EXPECT_EQ(sequence(), first);
    seedRandom(2025);
    EXPECT_NE(sequence(), first);
}

TEST(GameRandom, SeedingWithTimeUsesWholeSecondsAndDropsOneValue)
{
    // The clock counts microseconds, so this is a quarter past the second. Half a second later it
    // is still the same second; the full second added at the end changes the seed.
    zen::ManualClock clock(1'700'000'000'250'000);
    zen::ScopedClock scoped(&clock);
    seedRandomWithTime();
    const long a = randomNext31();
    clock.advanceSeconds(0.5); // same second
    seedRandomWithTime();
    EXPECT_EQ(randomNext31(), a);

    // Rebuilds the expected value with the C library alone: seed with the whole second, throw away
    // one number, take the next.
    srand48(1'700'000'000L);
    (void)lrand48();
    EXPECT_EQ(lrand48(), a);

    clock.advanceSeconds(1.0);
    seedRandomWithTime();
    EXPECT_NE(randomNext31(), a);
}

// `expected` is an index into `weights`, or -1 when no entry can be chosen.
struct WeightedCase {
    std::vector<int> weights;
    double draw;
    int expected;
};

TEST(GameRandom, WeightedChoiceTakesTheFirstRunningSumAboveTheTruncatedTarget)
{
    // The target is the draw times the total weight, cut to a whole number: 0.67 * 15 = 10.05
    // gives 10. In the last case the total is 4294967294 and the target 3221225470, beyond the
    // first weight and beyond an int.
    const std::vector<WeightedCase> cases = {
        {{10, 0, 5}, 0.0, 0},   // target 0
        {{10, 0, 5}, 0.6, 0},   // target 9: 10 > 9
        {{10, 0, 5}, 0.67, 2},  // target 10: running 10, 10, 15; the zero weight is never chosen
        {{10, 0, 5}, 0.999, 2}, // target 14
        {{0, 0, 7}, 0.0, 2},    // leading zero weights are skipped
        {{1, 1, 1, 1}, 0.5, 2}, // target 2
        {{0, 0, 0}, 0.3, -1},   // nothing to choose
        {{}, 0.3, -1},
        {{-5, 10}, 0.5, 1},                  // total 5, target 2: running -5, 5
        {{2147483647, 2147483647}, 0.75, 1}, // the running sum must not overflow
    };
    for (const auto& c : cases) {
        EXPECT_EQ(weightedChoiceIndex(c.weights, c.draw), c.expected)
            << "draw " << c.draw << " over " << c.weights.size() << " weights";
        // The overload for pairs must take its weight from `second`. The constant 99 in `first`
        // would shift the choice if it were used instead.
        std::vector<std::pair<int, int>> pairs;
        for (int w : c.weights)
            pairs.emplace_back(99, w);
        EXPECT_EQ(weightedChoiceIndex(pairs, c.draw), c.expected);
    }
}

TEST(GameRandom, ThePeekedFirstDrawIsTheOneSeedingWithTheTimeGivesAndTheGeneratorIsLeftAlone)
{
    zen::ManualClock clock{0};
    zen::ScopedClock scoped(&clock);
    seedRandom(321);
    const long untouched = randomNext31();
    // The values sit on both sides of 2^16 and go up to 2^32 - 1, so a seed cut to fewer bits
    // would show.
    for (const long long second : {0LL, 1LL, 65'535LL, 65'536LL, 1'700'000'000LL, 4'294'967'295LL}) {
        // The last microsecond of each second: rounding to the nearest second instead of cutting
        // would give the wrong seed.
        clock.setMicros(second * 1'000'000 + 999'999);
        // Puts the generator back where its next number is `untouched`, so any step taken by the
        // peek shows in the check after it.
        seedRandom(321);
        const long peeked = peekFirstDrawAfterTimeSeed();
        EXPECT_EQ(randomNext31(), untouched) << "the generator goes on as if nothing had been peeked";
        seedRandomWithTime();
        EXPECT_EQ(randomNext31(), peeked) << second;
    }
}
