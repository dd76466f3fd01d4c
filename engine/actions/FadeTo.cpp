/*
 * Blends opacity linearly between the value read in startWithTarget and the stored end value.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace zen {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    return createObject<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity)
{
    ActionInterval::initWithDuration(duration);
    end_ = opacity;
    return true;
}

FadeTo* FadeTo::clone() const
{
    return create(duration_, end_);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!target_)
        return;
    float v = start_ + (static_cast<float>(end_) - start_) * t;
    // Progress from an easing can leave 0 to 1: fading 0 to 255 at 1.1 gives about 281, which
    // would wrap in uint8_t without the clamp.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

} // namespace zen
