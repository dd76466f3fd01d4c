/*
 * Blends a node's colour, channel by channel, from the one saved in startWithTarget to a fixed end
 * colour.
 */
#include "engine/actions/TintTo.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace zen {

namespace {
uint8_t blend(uint8_t a, uint8_t b, float t)
{
    float v = a + (static_cast<float>(b) - a) * t;
    // Progress beyond 1 can carry a channel out of range: from 100 to 250 at t = 1.1 the blend is
    // 265, which is held at 255 where the bare cast would wrap to 9.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
} // namespace

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return createObject<TintTo>(duration, red, green, blue);
}

bool TintTo::init(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    ActionInterval::initWithDuration(duration);
    end_ = Color3B{red, green, blue};
    return true;
}

TintTo* TintTo::clone() const
{
    return create(duration_, end_.r, end_.g, end_.b);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t)
{
    if (target_)
        target_->setColor(Color3B{blend(start_.r, end_.r, t), blend(start_.g, end_.g, t), blend(start_.b, end_.b, t)});
}

} // namespace zen
