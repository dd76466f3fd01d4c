/*
 * Connects a particle simulation to a scene node: update() steps it from emissionOrigin(), and
 * draw() turns its live particles into quads. The position type selects the space the particles
 * live in, and emissionOrigin() and draw() must agree on it: the node's own space, the parent's
 * space or the world. For the parent's space, draw() depends on the transform that visit() stores
 * before handing over to Node::visit(). The factories return an autoreleased node, or null when
 * the effect or its picture cannot be loaded.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/scene/ParticleConfigCache.h"
#include "engine/scene/TextureCache.h"

#include <cmath>

namespace zen {

namespace {

// Rounds to the nearest byte, so 0.5 gives 128. The clamp happens in float because converting an
// out-of-range float to an integer type is undefined.
uint8_t toByte(float v)
{
    float s = v * 255.f + 0.5f;
    return static_cast<uint8_t>(s < 0.f ? 0.f : (s > 255.f ? 255.f : s));
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& name)
{
    ParticleSystem* p = new ParticleSystem();
    if (p->initWithFile(name)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config)
{
    ParticleSystem* p = new ParticleSystem();
    if (p->initWithConfig(config)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool ParticleSystem::initWithFile(const std::string& name)
{
    const ParticleConfig* config = ParticleConfigCache::instance().get(name);
    if (!config) {
        log("Cannot make the particle effect %s.", name.c_str());
        return false;
    }
    // The simulation copies the configuration, so the cache may drop its entry later without
    // affecting this system.
    return initWithConfig(*config);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config)
{
    if (!Node::init())
        return false;
    // The picture is loaded before the simulation is set up and updates are scheduled, so a
    // failure leaves nothing running.
    if (!config.texture.empty()) {
        Texture2D* t = TextureCache::instance().addImage(config.texture);
        if (!t) {
            log("Particle picture %s cannot be read.", config.texture.c_str());
            return false;
        }
        texture_ = t;
    }
    sim_.setConfig(config);
    blend_ = config.blend == ParticleBlend::Additive ? BlendFunc::additive() : BlendFunc::normal();
    scheduleUpdate();
    return true;
}

void ParticleSystem::resetSystem()
{
    sim_.reset();
}

void ParticleSystem::stopSystem()
{
    sim_.stop();
}

void ParticleSystem::setPositionType(ParticlePositionType type)
{
    if (type == sim_.getConfig().positionType)
        return;
    // Live particles are in the old space; keeping them would make them jump.
    ParticleConfig c = sim_.getConfig();
    c.positionType = type;
    // setConfig() ends in reset(), which turns emission on and puts the elapsed time back to 0. A
    // system that was stopped therefore has to be stopped again afterwards.
    bool active = sim_.isActive();
    sim_.setConfig(c);
    if (!active)
        sim_.stop();
}

// Returns the node's (0, 0) expressed in the simulation space. If the node's transform shifts by
// (30, 40) and its parent's by a further (100, 0), grouped gives (0, 0), relative (30, 40) and
// free (130, 40).
Vec2 ParticleSystem::emissionOrigin() const
{
    switch (sim_.getConfig().positionType) {
    case ParticlePositionType::Grouped:
        return {};
    case ParticlePositionType::Relative:
        return nodeToParentTransform().apply(Vec2{});
    case ParticlePositionType::Free:
        break;
    }
    return nodeToWorldTransform().apply(Vec2{});
}

void ParticleSystem::update(float dt)
{
    sim_.step(dt, emissionOrigin());
    // Checked after the step, so the system can go in the same update in which its last particle
    // dies. Removal comes last because the parent may hold the final reference to this node.
    if (autoRemove_ && !sim_.isActive() && sim_.count() == 0 && getParent())
        removeFromParentAndCleanup(true);
}

void ParticleSystem::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    // Kept for drawing: relative particles live in the parent's space.
    parentToWorld_ = parentToWorld;
    Node::visit(renderer, parentToWorld);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (sim_.count() == 0)
        return;
    AffineTransform toWorld;
    switch (sim_.getConfig().positionType) {
    case ParticlePositionType::Grouped:
        toWorld = nodeToWorld;
        break;
    case ParticlePositionType::Relative:
        toWorld = parentToWorld_;
        break;
    case ParticlePositionType::Free:
        toWorld = AffineTransform::identity();
        break;
    }

    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;
    Quad q;
    // Texture v runs down the picture, so the bottom corners get 1; each particle shows the whole
    // texture.
    q.bl.uv = {0.f, 1.f};
    q.br.uv = {1.f, 1.f};
    q.tl.uv = {0.f, 0.f};
    q.tr.uv = {1.f, 0.f};
    for (const Particle& p : sim_.particles()) {
        float half = p.size * 0.5f;
        if (half <= 0.f)
            continue;
        // Spin is clockwise, like node rotation.
        float r = -degToRad(p.rotation);
        // Both values already include the half size, so `right` and `up` are half-edges: a size of
        // 10 without rotation gives (5, 0) and (0, 5).
        float c = std::cos(r) * half, s = std::sin(r) * half;
        // Corner offsets (±half, ±half) rotated by r.
        Vec2 right{c, s}, up{-s, c};
        // The node's colour and opacity scale the particle's own: red 0.5 under a tint of 128
        // comes out as 64.
        Color4B color{toByte(p.color.r * tint.r / 255.f), toByte(p.color.g * tint.g / 255.f),
                      toByte(p.color.b * tint.b / 255.f), toByte(p.color.a * opacity)};
        // Each corner is transformed, not just the centre, so scale and rotation of the chosen
        // space shape the quad too. Free particles use the identity, so scaling the node does not
        // resize them.
        Vec2 bl = toWorld.apply(p.pos - right - up);
        Vec2 br = toWorld.apply(p.pos + right - up);
        Vec2 tl = toWorld.apply(p.pos - right + up);
        Vec2 tr = toWorld.apply(p.pos + right + up);
        if (texture_) {
            q.bl.pos = bl;
            q.br.pos = br;
            q.tl.pos = tl;
            q.tr.pos = tr;
            q.bl.color = q.br.color = q.tl.color = q.tr.color = color;
            renderer.drawQuad(texture_->view(), q, blend_);
        } else {
            renderer.drawSolidQuad(bl, br, tl, tr, color, blend_);
        }
    }
}

} // namespace zen
