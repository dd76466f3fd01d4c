/*
 * Turns a node by working out each rotation from the angle saved in startWithTarget, which must
 * therefore run before update; because nothing is added frame by frame, rounding errors don't
 * build up.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace zen {

RotateBy* RotateBy::create(float duration, float degrees)
{
    return createObject<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees)
{
    ActionInterval::initWithDuration(duration);
    delta_ = degrees;
    return true;
}

RotateBy* RotateBy::clone() const
{
    return create(duration_, delta_);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t)
{
    if (target_)
        target_->setRotation(start_ + delta_ * t);
}

} // namespace zen
