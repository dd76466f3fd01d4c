// Emission, lifetime, motion and reproducibility of the particle simulation.
#include "engine/scene/ParticleRandom.h"
#include "engine/scene/ParticleSimulation.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zen {
namespace {

// Sets what the particle counts depend on and leaves the rest at its defaults, among them the
// duration of -1, which emits without end. Tests that need motion, variance or an end add it on
// top.
ParticleConfig steadyConfig(float rate, int most, float life)
{
    ParticleConfig c;
    c.maxParticles = most;
    c.emissionRate = rate;
    c.life = life;
    c.startSize = 8.f;
    return c;
}

// The origin is the emitter's position and is the same for all the steps of one call.
void run(ParticleSimulation& sim, int steps, float dt, Vec2 origin = {})
{
    for (int i = 0; i < steps; ++i)
        sim.step(dt, origin);
}

// The expected number is how many particles are alive after the last step, not how many were ever
// born.
struct EmissionCase {
    float rate;
    int most;
    float life;
    float dt;
    int steps;
    std::size_t expected;
};

class EmissionCount : public ::testing::TestWithParam<EmissionCase> {};

TEST_P(EmissionCount, FollowsRateCapAndLife)
{
    const EmissionCase& c = GetParam();
    ParticleSimulation sim;
    sim.setConfig(steadyConfig(c.rate, c.most, c.life));
    run(sim, c.steps, c.dt);
    EXPECT_EQ(sim.count(), c.expected);
}

// The fractional row owes 0.75 of a particle per step: the running total goes 0.75, 1.5, 2.25, 3,
// so births are 0, 1, 1, 1. Rounding down each step without a carry would emit none. In the 60 Hz
// row the step isn't exact in binary, so the summed emission may land a hair beside 10 and the
// count must still be 10. In the steady row a life of 1 s spans four steps with one birth in each,
// which leaves 4 alive.
INSTANTIATE_TEST_SUITE_P(Table, EmissionCount,
                         ::testing::Values(
                             // rate × time while nothing has died yet
                             EmissionCase{10.f, 100, 10.f, 0.25f, 4, 10},
                             // sixty frames of a 60 Hz loop still add up to a whole second's worth
                             EmissionCase{10.f, 100, 10.f, 1.f / 60.f, 60, 10},
                             // fractional emission carries over between steps
                             EmissionCase{3.f, 100, 10.f, 0.25f, 4, 3},
                             // the pool never exceeds its size
                             EmissionCase{100.f, 5, 10.f, 0.25f, 4, 5},
                             // steady state: one born per step, each lives four steps
                             EmissionCase{4.f, 100, 1.f, 0.25f, 20, 4},
                             // a full pool refills as fast as particles die
                             EmissionCase{1000.f, 8, 0.5f, 0.25f, 12, 8}));

TEST(ParticleSimulation, ParticleLivesExactlyItsLife)
{
    ParticleSimulation sim;
    // A pool of one with one birth per step. The quarter-second steps are exact in binary, so the
    // end of life falls precisely on a step.
    ParticleConfig c = steadyConfig(4.f, 1, 1.f);
    sim.setConfig(c);
    sim.step(0.25f, {}); // born at the end of this step
    ASSERT_EQ(sim.count(), 1u);
    // Without this a new particle would take the dead one's place and the count would never reach
    // zero.
    sim.stop();
    run(sim, 3, 0.25f); // 0.75 s of its 1 s life
    EXPECT_EQ(sim.count(), 1u);
    // The age reaches 1 s exactly, and that already counts as dead. The birth step didn't age the
    // particle, or it would have gone one step sooner.
    sim.step(0.25f, {});
    EXPECT_EQ(sim.count(), 0u);
}

TEST(ParticleSimulation, StopKeepsLiveParticlesUntilTheyDieAndResetDropsThem)
{
    ParticleSimulation sim;
    sim.setConfig(steadyConfig(10.f, 100, 1.f));
    // Each step owes 2.5 particles: 2 are born in the first and 3 in the second.
    run(sim, 2, 0.25f);
    ASSERT_EQ(sim.count(), 5u);

    sim.stop();
    EXPECT_FALSE(sim.isActive());
    sim.step(0.25f, {});
    EXPECT_EQ(sim.count(), 5u) << "stopping emits nothing new but kills nothing";
    // Together with the step above, this brings the older particles to 1.5 s after the stop and
    // the birth steps, well past their life of 1 s.
    run(sim, 4, 0.25f);
    EXPECT_EQ(sim.count(), 0u);

    run(sim, 2, 0.25f);
    EXPECT_EQ(sim.count(), 0u) << "a stopped system stays quiet";

    // Besides emptying the pool, reset undoes the stop and puts the clock back to zero.
    sim.reset();
    EXPECT_TRUE(sim.isActive());
    EXPECT_EQ(sim.getElapsed(), 0.f);
    sim.step(0.25f, {});
    EXPECT_EQ(sim.count(), 2u); // 2.5 owed: the half carries over
    // Makes sure something is alive for the next reset to drop. At the first one the pool was
    // already empty.
    run(sim, 1, 0.25f);
    sim.reset();
    EXPECT_EQ(sim.count(), 0u) << "reset drops live particles";
}

// The share is 10 per second for 0.5 s, so 5 particles. The steps of 0.3 s don't divide the
// duration: 3 are born in the first and 2 in the rest. Emitting for the whole second step would
// give 6.
TEST(ParticleSimulation, DurationEndsEmissionWithExactlyItsShare)
{
    ParticleSimulation sim;
    ParticleConfig c = steadyConfig(10.f, 100, 5.f);
    c.duration = 0.5f;
    sim.setConfig(c);
    sim.step(0.3f, {});
    EXPECT_TRUE(sim.isActive());
    sim.step(0.3f, {}); // crosses the end: only 0.2 s of it emits
    EXPECT_FALSE(sim.isActive());
    EXPECT_EQ(sim.count(), 5u);
    // Three more seconds, still short of the 5 s life, so none of the five may vanish.
    run(sim, 10, 0.3f);
    EXPECT_EQ(sim.count(), 5u) << "particles outlive the emission";
}

TEST(ParticleSimulation, ForeverEmitsWithoutEnd)
{
    ParticleSimulation sim;
    sim.setConfig(steadyConfig(2.f, 10, 1.f)); // duration −1
    // A hundred seconds at half a particle per step. Births and deaths must stay balanced over
    // that time, holding the count at rate times life, 2.
    run(sim, 400, 0.25f);
    EXPECT_TRUE(sim.isActive());
    EXPECT_EQ(sim.count(), 2u);
}

TEST(ParticleSimulation, RateZeroKeepsThePoolFull)
{
    ParticleSimulation sim;
    ParticleConfig c = steadyConfig(0.f, 6, 1.5f);
    sim.setConfig(c);
    // The pool of 6 divided by the life of 1.5 s. At that rate the next birth is due just as the
    // oldest particle dies.
    EXPECT_FLOAT_EQ(sim.effectiveRate(), 4.f);
    run(sim, 40, 0.25f);
    EXPECT_EQ(sim.count(), 6u);
}

// The expected vector is the distance covered since birth, not a final position.
struct MotionCase {
    float angle;
    Vec2 expected; // after one second at speed 100
};

class Direction : public ::testing::TestWithParam<MotionCase> {};

TEST_P(Direction, AngleIsCounterClockwiseFromRightWith90Up)
{
    ParticleSimulation sim;
    ParticleConfig c = steadyConfig(1.f, 1, 10.f);
    c.angle = GetParam().angle;
    c.speed = 100.f;
    sim.setConfig(c);
    // Emission at 1 per second needs the full second to produce the particle, and it doesn't move
    // in the step that creates it.
    sim.step(1.f, {20.f, 30.f}); // born at (20, 30)
    // The origin passed now is (0, 0). A particle in flight must ignore it, because the origin
    // only counts at birth.
    sim.step(0.5f, {});
    sim.step(0.5f, {});
    const Particle& p = sim.particles().at(0);
    EXPECT_NEAR(p.pos.x, 20.f + GetParam().expected.x, 1e-3f);
    EXPECT_NEAR(p.pos.y, 30.f + GetParam().expected.y, 1e-3f);
}

// At 45 degrees the speed of 100 splits into 100 × cos 45° = 70.7107 on both axes.
INSTANTIATE_TEST_SUITE_P(Table, Direction,
                         ::testing::Values(MotionCase{90.f, {0.f, 100.f}}, MotionCase{0.f, {100.f, 0.f}},
                                           MotionCase{180.f, {-100.f, 0.f}}, MotionCase{270.f, {0.f, -100.f}},
                                           MotionCase{45.f, {70.7107f, 70.7107f}}));

TEST(ParticleSimulation, GravityAccelerates)
{
    ParticleSimulation sim;
    ParticleConfig c = steadyConfig(1.f, 1, 10.f);
    c.gravity = {0.f, -10.f};
    sim.setConfig(c);
    sim.step(1.f, {});
    // Repeats the simulation's own order: velocity first, then position with the new velocity.
    // After four steps y is -0.625 - 1.25 - 1.875 - 2.5 = -6.25. Moving before accelerating would
    // give -3.75, so swapping the two updates in step fails here.
    float y = 0.f, v = 0.f;
    for (int i = 0; i < 4; ++i) {
        sim.step(0.25f, {});
        v += -10.f * 0.25f;
        y += v * 0.25f;
    }
    const Particle& p = sim.particles().at(0);
    EXPECT_NEAR(p.velocity.y, -10.f, 1e-4f);
    EXPECT_NEAR(p.pos.y, y, 1e-4f);
    EXPECT_EQ(p.pos.x, 0.f);
}

TEST(ParticleSimulation, RadialPushesOutAndTangentialTurnsCounterClockwise)
{
    ParticleConfig c = steadyConfig(1.f, 1, 10.f);
    c.angle = 0.f;
    c.speed = 10.f; // starts moving right of the origin

    ParticleSimulation radial;
    ParticleConfig r = c;
    r.radialAccel = 100.f;
    radial.setConfig(r);
    radial.step(1.f, {});
    // Normalising a zero offset would divide by zero, so the radial push has to be left out while
    // the particle sits on its origin.
    radial.step(0.1f, {}); // first step: at the origin there is no radial direction yet
    run(radial, 5, 0.1f);
    ParticleSimulation plain;
    plain.setConfig(c);
    plain.step(1.f, {});
    // Six steps, to match the one plus five of the radial run. Without acceleration the particle
    // ends at x = 10 × 0.6 = 6.
    run(plain, 6, 0.1f);
    EXPECT_GT(radial.particles()[0].pos.x, plain.particles()[0].pos.x + 1.f);
    // The offset lies along x, so the radial push must not add anything in y.
    EXPECT_NEAR(radial.particles()[0].pos.y, 0.f, 1e-4f);

    ParticleSimulation tangential;
    ParticleConfig t = c;
    t.tangentialAccel = 100.f;
    tangential.setConfig(t);
    tangential.step(1.f, {});
    run(tangential, 6, 0.1f);
    EXPECT_GT(tangential.particles()[0].pos.y, 1.f) << "counter-clockwise from +x bends upward";
}

TEST(ParticleSimulation, SizeColourAndSpinBlendOverLife)
{
    ParticleSimulation sim;
    ParticleConfig c = steadyConfig(1.f, 1, 1.f);
    c.startSize = 10.f;
    c.endSize = 20.f;
    c.startColor = {1.f, 0.f, 0.f, 1.f};
    c.endColor = {0.f, 0.f, 1.f, 0.f};
    c.startSpin = 0.f;
    c.endSpin = 90.f;
    sim.setConfig(c);
    // The particle is born at the end of this step with its age at zero, so it shows the start
    // values unblended.
    sim.step(1.f, {});
    const Particle& born = sim.particles().at(0);
    EXPECT_FLOAT_EQ(born.size, 10.f);
    EXPECT_FLOAT_EQ(born.color.r, 1.f);
    sim.step(0.5f, {});
    // Fetched again because a step may rearrange the particles. References taken before it
    // shouldn't be relied on.
    const Particle& p = sim.particles().at(0);
    // Halfway through life: 10 + (20 - 10) × 0.5 = 15. Colour and spin blend by the same fraction.
    EXPECT_NEAR(p.size, 15.f, 1e-4f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.rotation, 45.f, 1e-3f);
}

TEST(ParticleSimulation, EndSizeMinusOneKeepsTheStartSize)
{
    ParticleSimulation sim;
    ParticleConfig c = steadyConfig(1.f, 1, 1.f);
    c.startSize = 12.f;
    c.endSize = -1.f;
    // The variance must not be applied to the special value -1, or it would turn into an ordinary
    // size and the particle would start to change.
    c.endSizeVar = 5.f;
    sim.setConfig(c);
    sim.step(1.f, {});
    // Late in the life, so treating -1 as a real size would be plain to see: 12 - 13 × 0.75 =
    // 2.25.
    sim.step(0.75f, {});
    EXPECT_FLOAT_EQ(sim.particles().at(0).size, 12.f);
}

TEST(ParticleSimulation, VariancesStayInsideTheirRanges)
{
    // A fixed seed gives the same 500 particles each time, so the checks can't fail now and then.
    srand48(7);
    ParticleSimulation sim;
    ParticleConfig c = steadyConfig(1000.f, 500, 2.f);
    c.lifeVar = 0.5f;
    c.startSize = 10.f;
    c.startSizeVar = 4.f;
    c.sourcePosVar = {30.f, 5.f};
    c.startColor = {0.5f, 0.5f, 0.5f, 0.5f};
    c.startColorVar = {0.2f, 0.f, 0.f, 0.f};
    sim.setConfig(c);
    // Half a second at 1000 per second fills the pool in one step. The particles are all newborn,
    // so what is checked is the values drawn, before any ageing or blending.
    sim.step(0.5f, {100.f, 200.f});
    ASSERT_EQ(sim.count(), 500u);
    float minX = 1e9f, maxX = -1e9f;
    for (const Particle& p : sim.particles()) {
        // The range is base minus variance up to, but not including, base plus variance, because
        // the signed random factor can be -1 but stays below 1.
        EXPECT_GE(p.timeToLive, 1.5f);
        EXPECT_LT(p.timeToLive, 2.5f);
        EXPECT_GE(p.size, 6.f);
        EXPECT_LT(p.size, 14.f);
        EXPECT_GE(p.pos.x, 70.f);
        EXPECT_LT(p.pos.x, 130.f);
        EXPECT_GE(p.pos.y, 195.f);
        EXPECT_LT(p.pos.y, 205.f);
        // The small slack covers rounding in 0.5 - 0.2 as floats.
        EXPECT_GE(p.color.r, 0.3f - 1e-6f);
        EXPECT_LT(p.color.r, 0.7f);
        // A channel with zero variance must come out exactly as configured.
        EXPECT_EQ(p.color.g, 0.5f);
        minX = std::min(minX, p.pos.x);
        maxX = std::max(maxX, p.pos.x);
    }
    EXPECT_LT(minX, 75.f) << "the emission area is used, not just its centre";
    EXPECT_GT(maxX, 125.f);
}

TEST(ParticleSimulation, SeededGeneratorReproducesTheEffect)
{
    ParticleConfig c = steadyConfig(40.f, 200, 1.f);
    c.angleVar = 180.f;
    c.speed = 50.f;
    c.speedVar = 20.f;
    c.sourcePosVar = {10.f, 10.f};
    // The seed is set before the simulation draws from the process-wide generator, and each run
    // finishes before the next one seeds it. Interleaved simulations would take each other's
    // numbers. The lambda returns the particles by value, so they outlive the local simulation.
    auto runSeeded = [&](long seed) {
        srand48(seed);
        ParticleSimulation sim;
        sim.setConfig(c);
        run(sim, 30, 1.f / 60.f);
        return sim.particles();
    };
    std::vector<Particle> a = runSeeded(1234), b = runSeeded(1234), other = runSeeded(99);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // Compared exactly, without a tolerance: equal seeds mean equal draws and equal arithmetic.
    // Changing the number or order of draws per particle keeps this test passing but alters what a
    // given seed looks like.
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].pos, b[i].pos);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].timeToLive, b[i].timeToLive);
    }
    EXPECT_NE(a[0].pos, other[0].pos);
}

TEST(ParticleRandom, UnitStaysBelowOneAndDrawsFromTheSharedGenerator)
{
    srand48(5);
    long first = lrand48();
    // Rewinds the generator, so unit has to arrive at the number lrand48 gave above, scaled down
    // by 2^31.
    srand48(5);
    float u = ParticleRandom::unit();
    EXPECT_FLOAT_EQ(u, static_cast<float>(first / 2147483648.0));
    for (int i = 0; i < 10000; ++i) {
        float v = ParticleRandom::unit();
        ASSERT_GE(v, 0.f);
        ASSERT_LT(v, 1.f);
        float s = ParticleRandom::signedUnit();
        ASSERT_GE(s, -1.f);
        ASSERT_LT(s, 1.f);
    }
}

} // namespace
} // namespace zen
