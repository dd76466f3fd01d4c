#include "engine/scene/ParticleRandom.h"

#include <cstdlib>

namespace zen {

float ParticleRandom::unit()
{
    // lrand48 yields 31 bits; the largest values round up to 1.0f in float, so clamp below 1.
    float v = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
    return v < 1.f ? v : 0x1.fffffep-1f;
}

float ParticleRandom::signedUnit()
{
    return unit() * 2.f - 1.f;
}

float ParticleRandom::around(float base, float variance)
{
    // Draw even when the variance is 0, so the sequence does not depend on the effect's numbers.
    float r = signedUnit();
    return base + variance * r;
}

} // namespace zen
