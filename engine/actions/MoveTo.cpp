#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace zen {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return createObject<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position)
{
    ActionInterval::initWithDuration(duration);
    end_ = position;
    return true;
}

MoveTo* MoveTo::clone() const
{
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t)
{
    if (!target_)
        return;
    // Exactly the end point at t = 1, whatever rounding the blend would give.
    target_->setPosition(t == 1.f ? end_ : start_ + (end_ - start_) * t);
}

} // namespace zen
