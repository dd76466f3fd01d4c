/*
 * Fixes the end opacity of a FadeTo at 0; the blending itself is inherited.
 */
#include "engine/actions/FadeOut.h"

namespace zen {

FadeOut* FadeOut::create(float duration)
{
    return createObject<FadeOut>(duration);
}

bool FadeOut::init(float duration)
{
    return FadeTo::init(duration, 0);
}

FadeOut* FadeOut::clone() const
{
    return create(duration_);
}

} // namespace zen
