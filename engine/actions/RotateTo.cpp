/*
 * Turns a node to a fixed angle: startWithTarget settles the arc once, and update then moves along
 * it.
 */
#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace zen {

RotateTo* RotateTo::create(float duration, float degrees)
{
    return createObject<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees)
{
    ActionInterval::initWithDuration(duration);
    end_ = degrees;
    return true;
}

RotateTo* RotateTo::clone() const
{
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The turn in (-180, 180]: the short way round.
    delta_ = std::remainder(end_ - start_, 360.f);
    // An exact half turn can come out negative, as from 180 to 0, and is made positive so that it
    // turns clockwise.
    if (delta_ == -180.f)
        delta_ = 180.f;
}

void RotateTo::update(float t)
{
    // The end is written as given because the sum can be whole turns away: from 350 to 10 the arc
    // is 20, which would finish at 370.
    if (target_)
        target_->setRotation(t == 1.f ? end_ : start_ + delta_ * t);
}

} // namespace zen
