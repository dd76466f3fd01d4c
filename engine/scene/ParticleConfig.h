#pragma once
// The numbers of one particle effect, as read from a particle plist (see README-particles.md).

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <string>

namespace zen {

class PlistValue;

/// How particles are blended over what lies below them.
enum class ParticleBlend {
    Normal,   ///< source alpha, one minus source alpha
    Additive, ///< source alpha, one: brightens what lies below
};

/// Which space live particles stay in.
enum class ParticlePositionType {
    Free,     ///< world space: particles stay where they were emitted
    Relative, ///< the emitter's parent space: particles move with the parent
    Grouped,  ///< the emitter's own space: particles move with the emitter
};

/// Every parameter of a particle effect. Angles in degrees, times in seconds,
/// distances in design units, colours in 0–1.
struct ParticleConfig {
    std::string texture;                         ///< picture path as resolved against the file's folder ("" = none)
    int maxParticles = 1;                        ///< most particles alive at once
    float duration = -1.f;                       ///< seconds of emission; −1 = forever
    float emissionRate = 0.f;                    ///< particles per second (already derived when the file said 0)
    float life = 1.f;                            ///< seconds a particle lives
    float lifeVar = 0.f;                         ///< ± variance of life
    float angle = 90.f;                          ///< direction of emission, degrees counter-clockwise, 90 = up
    float angleVar = 0.f;                        ///< ± variance of angle
    float speed = 0.f;                           ///< units/s at emission
    float speedVar = 0.f;                        ///< ± variance of speed
    Vec2 gravity;                                ///< units/s²
    float radialAccel = 0.f;                     ///< units/s² away from the emission point
    float radialAccelVar = 0.f;                  ///< ± variance
    float tangentialAccel = 0.f;                 ///< units/s² counter-clockwise around the emission point
    float tangentialAccelVar = 0.f;              ///< ± variance
    float startSize = 0.f;                       ///< side of the particle's square at birth, units
    float startSizeVar = 0.f;                    ///< ± variance
    float endSize = -1.f;                        ///< side at death; −1 keeps the start size
    float endSizeVar = 0.f;                      ///< ± variance
    float startSpin = 0.f;                       ///< rotation at birth, degrees clockwise
    float startSpinVar = 0.f;                    ///< ± variance
    float endSpin = 0.f;                         ///< rotation at death, degrees clockwise
    float endSpinVar = 0.f;                      ///< ± variance
    Color4F startColor{1.f, 1.f, 1.f, 1.f};      ///< colour at birth
    Color4F startColorVar{0.f, 0.f, 0.f, 0.f};   ///< ± variance per channel
    Color4F endColor{1.f, 1.f, 1.f, 0.f};        ///< colour at death
    Color4F endColorVar{0.f, 0.f, 0.f, 0.f};     ///< ± variance per channel
    Vec2 sourcePosVar;                           ///< half-extents of the emission area, units
    ParticleBlend blend = ParticleBlend::Normal; ///< blend function of every particle
    ParticlePositionType positionType = ParticlePositionType::Free; ///< space of live particles

    /// Reads a "zen-particle" plist tree; `folder` (ending with '/' or empty) prefixes the
    /// texture name. Returns false (and logs why) when the tree is not a usable effect.
    static bool fromPlist(const PlistValue& root, const std::string& folder, ParticleConfig& out);
};

} // namespace zen
