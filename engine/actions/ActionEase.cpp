/*
 * Passes start, stop and reshaped progress on to an inner action; time is counted only in the
 * wrapper, whose step leads to update, so the inner action's own step is not used.
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace zen {

ActionEase::~ActionEase() = default;

bool ActionEase::initWithAction(ActionInterval* inner)
{
    if (!inner) {
        log("An eased action needs an action to ease.");
        return false;
    }
    inner_ = inner;
    return ActionInterval::initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop()
{
    if (inner_->isRunning())
        inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    inner_->update(ease(t));
}

} // namespace zen
