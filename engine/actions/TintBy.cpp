/*
 * Shifts a node's colour, working from the colour saved at the start and not from the current one,
 * so a channel that hits its limit in one frame loses nothing of its shift in later frames.
 */
#include "engine/actions/TintBy.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace zen {

namespace {
uint8_t shift(uint8_t start, int16_t delta, float t)
{
    // Clamping comes before the narrowing cast, which would wrap: 200 with a delta of 100 at t = 1
    // is 300 and gives 255, not 44.
    return static_cast<uint8_t>(std::clamp(std::lround(start + delta * t), 0L, 255L));
}
} // namespace

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    return createObject<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    ActionInterval::initWithDuration(duration);
    dr_ = deltaRed;
    dg_ = deltaGreen;
    db_ = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const
{
    return create(duration_, dr_, dg_, db_);
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t)
{
    if (target_)
        target_->setColor(Color3B{shift(start_.r, dr_, t), shift(start_.g, dg_, t), shift(start_.b, db_, t)});
}

} // namespace zen
