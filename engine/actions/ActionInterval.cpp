/*
 * Turns frame times into progress for timed actions, summing them in a double.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/core/TimeTolerance.h"

#include <algorithm>

namespace zen {

bool ActionInterval::initWithDuration(float seconds)
{
    duration_ = std::max(0.f, seconds);
    elapsed_ = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

bool ActionInterval::isDone() const
{
    return elapsed_ >= static_cast<double>(duration_) - kTimeTolerance;
}

void ActionInterval::step(float dt)
{
    elapsed_ += dt;
    // Within kTimeTolerance of the end the action already counts as done, so t stays exactly 1
    // instead of a value just below it.
    float t = 1.f;
    if (!isDone())
        t = duration_ > 0.f ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.f;
    update(t);
}

} // namespace zen
