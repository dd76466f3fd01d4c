/*
 * Drives a sprite through a frame animation and puts the stored blend function back on it after
 * each step.
 */
#include "game/ui/AnimateWithBlending.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

AnimateWithBlending* AnimateWithBlending::create(zen::Animation* animation, const zen::BlendFunc& blend)
{
    if (!animation) {
        zen::log("Cannot animate without an animation.");
        return nullptr;
    }
    auto* action = new AnimateWithBlending();
    if (!action->initWithAnimation(animation)) {
        delete action;
        return nullptr;
    }
    action->m_tBlendFunc = blend;
    action->autorelease();
    return action;
}

AnimateWithBlending* AnimateWithBlending::createAdditive(zen::Animation* animation)
{
    return create(animation, zen::BlendFunc::additive());
}

AnimateWithBlending* AnimateWithBlending::clone() const
{
    // Copies the blend function as it is now; a later setBlendFunc on either action leaves the
    // other unchanged.
    return create(getAnimation(), m_tBlendFunc);
}

void AnimateWithBlending::update(float t)
{
    // The frame step comes first, so whatever it does to the sprite's blending is overwritten
    // below.
    zen::Animate::update(t);
    // Someone may have changed the sprite's blending since the last step; the glow must stay.
    if (zen::Sprite* sprite = targetSprite())
        sprite->setBlendFunc(m_tBlendFunc);
}
