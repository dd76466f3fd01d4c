#include "game/data/GameRandom.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Clock.h"

void seedRandom(long seed)
{
    srand48(seed);
}

void seedRandomWithTime()
{
    srand48(static_cast<long>(zen::wallTimeSeconds()));
    (void)lrand48();
}

long peekFirstDrawAfterTimeSeed()
{
    // A private copy of the state srand48 would set: the seed's 32 bits above 0x330E.
    const auto seed = static_cast<unsigned long>(zen::wallTimeSeconds());
    unsigned short state[3] = {0x330E, static_cast<unsigned short>(seed & 0xFFFF),
                               static_cast<unsigned short>((seed >> 16) & 0xFFFF)};
    (void)nrand48(state); // the draw seedRandomWithTime drops
    return nrand48(state);
}

long randomNext31()
{
    return lrand48();
}

double randomDraw()
{
    return static_cast<double>(lrand48()) / 2147483648.0;
}

int randomIntBetween(int a, int b)
{
    const int64_t lo = a < b ? a : b;
    const int64_t hi = a < b ? b : a;
    const int64_t span = hi - lo + 1; // up to 2^32, so the product below stays below 2^63
    // Scale the 31-bit value instead of taking a remainder: no modulo bias worth
    // speaking of, and spans wider than 2^31 still reach both ends.
    const int64_t offset = (static_cast<int64_t>(lrand48()) * span) >> 31;
    return static_cast<int>(lo + offset);
}

float randomFloatBetween(float a, float b)
{
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    return lo + static_cast<float>(randomDraw()) * (hi - lo);
}

namespace {

// The target is truncated toward zero; running sums are 64-bit so hostile weights cannot overflow.
template <typename WeightAt>
int chooseWeighted(std::size_t count, double draw, WeightAt weightAt)
{
    int64_t total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += weightAt(i);
    const double scaled = draw * static_cast<double>(total);
    if (!std::isfinite(scaled))
        return -1;
    const int64_t target = static_cast<int64_t>(scaled);
    int64_t running = 0;
    for (std::size_t i = 0; i < count; ++i) {
        running += weightAt(i);
        if (running > target)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

int weightedChoiceIndex(const int* weights, std::size_t count, double draw)
{
    if (!weights)
        return -1;
    return chooseWeighted(count, draw, [&](std::size_t i) { return static_cast<int64_t>(weights[i]); });
}

int weightedChoiceIndex(const std::vector<int>& weights, double draw)
{
    return weightedChoiceIndex(weights.data(), weights.size(), draw);
}

int weightedChoiceIndex(const std::vector<std::pair<int, int>>& pairs, double draw)
{
    return chooseWeighted(pairs.size(), draw, [&](std::size_t i) { return static_cast<int64_t>(pairs[i].second); });
}
