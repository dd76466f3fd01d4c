/*
 * Fixes the end opacity of a FadeTo at 255; the blending itself is inherited.
 */
#include "engine/actions/FadeIn.h"

namespace zen {

FadeIn* FadeIn::create(float duration)
{
    return createObject<FadeIn>(duration);
}

bool FadeIn::init(float duration)
{
    return FadeTo::init(duration, 255);
}

FadeIn* FadeIn::clone() const
{
    return create(duration_);
}

} // namespace zen
