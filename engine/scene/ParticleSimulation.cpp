/*
 * Runs a pool of particles: setConfig() fixes the numbers and the pool size, then step() ages and
 * moves the live particles before emit() appends new ones. The fraction of a particle still owed
 * to the emission rate is carried between steps in pending_. Stopping ends emission only, and
 * step() stops by itself once elapsed_ reaches a duration of 0 or more. Random values are drawn in
 * a fixed order, so the same generator state and the same steps repeat the same effect.
 */
#include "engine/scene/ParticleSimulation.h"

#include "engine/scene/ParticleRandom.h"

#include <algorithm>
#include <cmath>

namespace zen {

namespace {

float clamp01(float v)
{
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

// Separate statements fix the order of the draws as r, g, b, a; initialising from four function
// arguments would leave that order to the compiler.
Color4F randomColor(const Color4F& base, const Color4F& var)
{
    Color4F c;
    c.r = clamp01(ParticleRandom::around(base.r, var.r));
    c.g = clamp01(ParticleRandom::around(base.g, var.g));
    c.b = clamp01(ParticleRandom::around(base.b, var.b));
    c.a = clamp01(ParticleRandom::around(base.a, var.a));
    return c;
}

} // namespace

void ParticleSimulation::setConfig(const ParticleConfig& config)
{
    config_ = config;
    // A negative count would turn into a huge value in the casts to size_t here and in step().
    if (config_.maxParticles < 0)
        config_.maxParticles = 0;
    particles_.clear();
    // Reserve once, so steady emission never allocates.
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
    reset();
}

float ParticleSimulation::effectiveRate() const
{
    if (config_.emissionRate > 0.f)
        return config_.emissionRate;
    // Without a rate of its own, the effect fills its pool in one mean lifetime: 100 particles
    // living 2 s give 50 per second.
    if (config_.life > 0.f)
        return static_cast<float>(config_.maxParticles) / config_.life;
    return 0.f;
}

void ParticleSimulation::reset()
{
    particles_.clear();
    active_ = true;
    elapsed_ = 0.f;
    pending_ = 0.0;
}

void ParticleSimulation::stop()
{
    active_ = false;
    pending_ = 0.0;
}

void ParticleSimulation::step(float dt, const Vec2& emitOrigin)
{
    if (dt < 0.f)
        dt = 0.f;

    // Age and move first, so particles that die this step free their slots for new ones.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // Order of the others does not matter; swap-remove keeps the pool contiguous.
            p = particles_.back();
            // `i` is not advanced, because this slot now holds the former last particle, which has
            // not been aged yet.
            particles_.pop_back();
            continue;
        }
        Vec2 radial = (p.pos - p.origin).normalized();
        // The radial direction turned a quarter turn counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // Velocity changes before position, so this step's acceleration already affects this
        // step's movement.
        p.velocity += accel * dt;
        p.pos += p.velocity * dt;
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!active_)
        return;

    const std::size_t cap = static_cast<std::size_t>(config_.maxParticles);
    float rate = effectiveRate();
    // While the pool is full nothing is owed, so a freed slot does not release a burst.
    // Only the part of the step that lies inside the duration emits.
    float emitDt = dt;
    // With a duration of 1 s, 0.95 s elapsed and dt 0.1 s, only 0.05 s emits. A negative duration
    // never limits emission.
    if (config_.duration >= 0.f)
        emitDt = std::max(0.f, std::min(dt, config_.duration - elapsed_));
    if (particles_.size() < cap && rate > 0.f) {
        // At 25 particles per second and dt 0.1 s, 2.5 are owed: two are emitted and 0.5 waits for
        // the next step.
        pending_ += static_cast<double>(emitDt) * rate;
        // Guard the float sum: 0.1 × 10 ten times must still emit ten particles.
        while (particles_.size() < cap && pending_ >= 1.0 - 1e-6) {
            emit(emitOrigin);
            pending_ -= 1.0;
        }
        // The tolerance in the loop can emit slightly early and leave a tiny negative remainder.
        if (pending_ < 0.0)
            pending_ = 0.0;
    }

    elapsed_ += dt;
    if (config_.duration >= 0.f && elapsed_ >= config_.duration)
        stop();
}

// The caller checks that the pool is below its cap; together with the reserve in setConfig() this
// keeps the vector from reallocating.
void ParticleSimulation::emit(const Vec2& origin)
{
    particles_.emplace_back();
    Particle& p = particles_.back();
    const ParticleConfig& c = config_;

    // The order of draws is part of the format's promise of reproducibility: keep it.
    p.timeToLive = std::max(0.f, ParticleRandom::around(c.life, c.lifeVar));
    // Changes are spread over the whole life: red going from 0.2 to 1.0 in 2 s gains 0.4 per
    // second. A life of 0 gets zero rates instead of a division by zero, and the next step removes
    // the particle.
    float lifeInv = p.timeToLive > 0.f ? 1.f / p.timeToLive : 0.f;

    p.origin = origin;
    p.pos.x = origin.x + ParticleRandom::around(0.f, c.sourcePosVar.x);
    p.pos.y = origin.y + ParticleRandom::around(0.f, c.sourcePosVar.y);

    Color4F start = randomColor(c.startColor, c.startColorVar);
    Color4F end = randomColor(c.endColor, c.endColorVar);
    p.color = start;
    p.deltaColor = {(end.r - start.r) * lifeInv, (end.g - start.g) * lifeInv, (end.b - start.b) * lifeInv,
                    (end.a - start.a) * lifeInv};

    float startSize = std::max(0.f, ParticleRandom::around(c.startSize, c.startSizeVar));
    float endDraw = ParticleRandom::around(c.endSize, c.endSizeVar);
    p.size = startSize;
    // An end size of exactly -1 keeps the start size for life. The end size is drawn above even
    // so, which keeps later draws at the same place in the sequence.
    if (c.endSize == -1.f) {
        p.deltaSize = 0.f;
    } else {
        p.deltaSize = (std::max(0.f, endDraw) - startSize) * lifeInv;
    }

    float startSpin = ParticleRandom::around(c.startSpin, c.startSpinVar);
    float endSpin = ParticleRandom::around(c.endSpin, c.endSpinVar);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * lifeInv;

    float angle = degToRad(ParticleRandom::around(c.angle, c.angleVar));
    float speed = ParticleRandom::around(c.speed, c.speedVar);
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;

    p.radialAccel = ParticleRandom::around(c.radialAccel, c.radialAccelVar);
    p.tangentialAccel = ParticleRandom::around(c.tangentialAccel, c.tangentialAccelVar);
}

} // namespace zen
