#pragma once
// Random helpers shared by the whole game. Every draw comes from the C library's
// 48-bit generator (srand48 / lrand48), so a seeded run is reproducible.

#include <cstddef>
#include <utility>
#include <vector>

/// Seeds the generator with a fixed value (tests, replays).
void seedRandom(long seed);
/// Seeds the generator with the current wall-clock time in whole seconds and drops one draw.
void seedRandomWithTime();
/// The first value the generator would give after seedRandomWithTime() if it were called now; the
/// generator itself is left as it is.
long peekFirstDrawAfterTimeSeed();
/// The next 31-bit value of the generator (0 .. 2^31 - 1).
long randomNext31();
/// A draw r in [0, 1): the next 31-bit value x 2^-31.
double randomDraw();
/// A uniform integer in [min(a, b), max(a, b)], both ends included.
int randomIntBetween(int a, int b);
/// min(a, b) + r x (max(a, b) - min(a, b)) with r = randomDraw().
float randomFloatBetween(float a, float b);
/// Index of the first weight whose running sum exceeds trunc(draw x total); -1 when none does.
int weightedChoiceIndex(const int* weights, std::size_t count, double draw);
/// weightedChoiceIndex over a vector of weights.
int weightedChoiceIndex(const std::vector<int>& weights, double draw);
/// weightedChoiceIndex over the second numbers of (value, weight) pairs.
int weightedChoiceIndex(const std::vector<std::pair<int, int>>& pairs, double draw);
