/*
 * Shifts a node by a fixed offset, measured from the position it has in startWithTarget.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace zen {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return createObject<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

MoveBy* MoveBy::clone() const
{
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t)
{
    // Computed from the start position each time, so steps add no drift, but other position
    // changes made meanwhile are overwritten.
    if (target_)
        target_->setPosition(start_ + delta_ * t);
}

} // namespace zen
