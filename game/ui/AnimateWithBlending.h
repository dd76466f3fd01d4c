#pragma once
// A frame animation that keeps its sprite drawn with one blend function.

#include "engine/actions/Animate.h"
#include "engine/render/Renderer.h"

/// Plays an animation like the engine's frame animation and, after every step, sets the target
/// sprite's blend function to its own; the additive form (source alpha, one) brightens what lies
/// below (explosions, sparks, glows).
class AnimateWithBlending : public zen::Animate {
public:
    /// Plays `animation` with `blend`; null (logged) without an animation.
    static AnimateWithBlending* create(zen::Animation* animation, const zen::BlendFunc& blend);
    /// Plays `animation` with the additive blend function (770, 1).
    static AnimateWithBlending* createAdditive(zen::Animation* animation);

    /// The blend function set on the sprite after each step.
    const zen::BlendFunc& getBlendFunc() const { return m_tBlendFunc; }
    void setBlendFunc(const zen::BlendFunc& blend) { m_tBlendFunc = blend; }

    /// A new action with the same animation and blend function.
    AnimateWithBlending* clone() const override;
    /// The frame animation's step, then the blend function onto the sprite.
    void update(float t) override;

private:
    AnimateWithBlending() = default;

    zen::BlendFunc m_tBlendFunc = zen::BlendFunc::additive(); ///< (source, destination) factors
};
