#pragma once
// A node that runs a particle effect and draws its particles as textured quads.

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSimulation.h"
#include "engine/scene/Texture2D.h"

#include <string>

namespace zen {

/// A particle emitter. Particles are emitted at the node's origin (its position in the parent);
/// the position type decides whether live particles stay in the world, follow the parent or
/// follow the emitter. A new system is active: it emits as soon as it runs in a scene.
class ParticleSystem : public Node {
public:
    /// The effect in the particle plist `name` (through ParticleConfigCache) with its picture
    /// (through the texture cache); null (logged) when either cannot be read.
    static ParticleSystem* create(const std::string& name);
    /// An effect from numbers already read; its texture (if named) is loaded; null (logged) when
    /// the named picture cannot be read. A config without a texture draws plain coloured squares.
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    bool initWithFile(const std::string& name);
    bool initWithConfig(const ParticleConfig& config);

    // ---- running -------------------------------------------------------------------
    /// Starts emitting again from the beginning of the duration; live particles are dropped.
    void resetSystem();
    /// Stops emitting; live particles finish their lives.
    void stopSystem();
    /// True while emitting.
    bool isActive() const { return sim_.isActive(); }
    /// Number of live particles.
    std::size_t getParticleCount() const { return sim_.count(); }
    /// Most particles alive at once.
    int getTotalParticles() const { return sim_.getConfig().maxParticles; }
    /// Seconds of emission, −1 for forever (from the file).
    float getDuration() const { return sim_.getConfig().duration; }
    /// When on, the system removes itself from its parent once it has stopped and its last
    /// particle has died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // ---- appearance -------------------------------------------------------------------
    /// Space of live particles (from the file; changing it drops live particles).
    ParticlePositionType getPositionType() const { return sim_.getConfig().positionType; }
    void setPositionType(ParticlePositionType type);
    /// Blend function of every particle quad (from the file's "blend").
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    /// The picture of each particle, or null (plain squares).
    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    /// The simulation, for inspection.
    const ParticleSimulation& getSimulation() const { return sim_; }
    /// Where new particles start, in the simulation space of the position type.
    Vec2 emissionOrigin() const;

    /// Steps the effect by `dt` seconds (scheduled every frame while the node runs).
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;

private:
    ParticleSimulation sim_;
    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::normal();
    bool autoRemove_ = false;
    AffineTransform parentToWorld_;
};

} // namespace zen
