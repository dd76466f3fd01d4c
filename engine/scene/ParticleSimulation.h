#pragma once
// The life of one effect's particles, independent of drawing: emission, motion, ageing.

#include "engine/scene/ParticleConfig.h"

#include <vector>

namespace zen {

/// One live particle. Positions are in the simulation space chosen by the position type.
struct Particle {
    Vec2 pos;                    ///< where it is now, units
    Vec2 origin;                 ///< where it was emitted from (the centre of radial/tangential pulls)
    Vec2 velocity;               ///< units/s
    float radialAccel = 0.f;     ///< units/s²
    float tangentialAccel = 0.f; ///< units/s²
    Color4F color;               ///< current colour, 0–1
    Color4F deltaColor;          ///< colour change per second
    float size = 0.f;            ///< current side of the square, units
    float deltaSize = 0.f;       ///< size change per second
    float rotation = 0.f;        ///< degrees clockwise
    float deltaRotation = 0.f;   ///< degrees per second
    float timeToLive = 0.f;      ///< seconds left
};

/// Emits, moves and retires particles for one configuration. Draws from ParticleRandom in a
/// fixed order, so a seeded generator gives the same particles every time.
class ParticleSimulation {
public:
    /// Takes the effect's numbers, drops every particle and starts emitting.
    void setConfig(const ParticleConfig& config);
    const ParticleConfig& getConfig() const { return config_; }

    /// Starts emitting again from elapsed 0 and drops every live particle.
    void reset();
    /// Stops emitting; live particles finish their lives.
    void stop();
    /// True while emitting.
    bool isActive() const { return active_; }
    /// Seconds of emission since the last reset.
    float getElapsed() const { return elapsed_; }

    /// Advances by `dt` seconds: ages and moves live particles, then emits new ones at
    /// `emitOrigin` (in the simulation space). New particles start moving on the next step.
    void step(float dt, const Vec2& emitOrigin);

    /// Live particles.
    std::size_t count() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Emission rate actually used, particles per second.
    float effectiveRate() const;

private:
    void emit(const Vec2& origin);

    ParticleConfig config_;
    std::vector<Particle> particles_;
    bool active_ = true;
    float elapsed_ = 0.f;
    double pending_ = 0.0; // fractional particles owed to the emission rate
};

} // namespace zen
