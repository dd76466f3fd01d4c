#pragma once
// The particle systems' draws from the C library's 48-bit generator, so seeding it with
// srand48 makes every effect reproducible.

namespace zen {

/// Random draws for particle emission (all from lrand48).
class ParticleRandom {
public:
    /// A value in [0, 1): the next 31-bit lrand48 value × 2^−31.
    static float unit();
    /// A value in [−1, 1).
    static float signedUnit();
    /// `base` + `variance` × a value in [−1, 1).
    static float around(float base, float variance);
};

} // namespace zen
