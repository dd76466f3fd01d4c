/*
 * Blends a progress bar's percentage linearly, either from the value found at the start or from a
 * given one. Each update looks the target up as a ProgressTimer, so on other nodes the actions run
 * without effect.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/scene/ProgressTimer.h"

namespace zen {

ProgressTo* ProgressTo::create(float duration, float percent)
{
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->to_ = percent;
    a->autorelease();
    return a;
}

ProgressTo* ProgressTo::clone() const
{
    // The start percentage is left out because startWithTarget reads it afresh.
    return create(getDuration(), to_);
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* bar = dynamic_cast<ProgressTimer*>(target);
    from_ = bar ? bar->getPercentage() : 0.f;
}

void ProgressTo::update(float t)
{
    if (auto* bar = dynamic_cast<ProgressTimer*>(getTarget()))
        bar->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent)
{
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->from_ = fromPercent;
    a->to_ = toPercent;
    a->autorelease();
    return a;
}

ProgressFromTo* ProgressFromTo::clone() const
{
    return create(getDuration(), from_, to_);
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Puts the bar at from_ right away; otherwise it would show its old percentage until the first
    // update.
    update(0.f);
}

void ProgressFromTo::update(float t)
{
    if (auto* bar = dynamic_cast<ProgressTimer*>(getTarget()))
        bar->setPercentage(from_ + (to_ - from_) * t);
}

} // namespace zen
