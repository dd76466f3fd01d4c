/*
 * Restarts an inner action endlessly, carrying time left over from one run into the next. It ends
 * only from outside, through stop or the loss of its target, which step checks after handing
 * control to the inner action.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace zen {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return createObject<RepeatForever>(action);
}

RepeatForever::~RepeatForever() = default;

bool RepeatForever::init(ActionInterval* action)
{
    if (!action) {
        log("A repeat-forever needs an action.");
        return false;
    }
    inner_ = action;
    return true;
}

RepeatForever* RepeatForever::clone() const
{
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    runStarted_ = false;
    runElapsed_ = 0.0;
    count_ = 0;
}

void RepeatForever::stop()
{
    // The inner action is stopped first, and only if a run is open, since step may have just
    // closed it.
    if (runStarted_ && inner_->isRunning())
        inner_->stop();
    runStarted_ = false;
    Action::stop();
}

void RepeatForever::step(float dt)
{
    RefPtr<ActionInterval> inner = inner_;
    double remaining = dt;
    while (true) {
        if (!runStarted_) {
            inner->startWithTarget(target_);
            runStarted_ = true;
            runElapsed_ = 0.0;
        }
        const double d = inner->getDuration();
        if (d <= 0.0) {
            // Once per frame: running it again at once would never end the frame.
            inner->step(0.f);
            if (!target_)
                return;
            inner->stop();
            runStarted_ = false;
            ++count_;
            return;
        }
        if (remaining <= 0.0)
            return;
        const double left = d - runElapsed_;
        // With 1 s runs, 0.75 s elapsed and a dt of 0.5, this feeds 0.25, and the next run gets
        // the other 0.25. An inner action past its duration but not done takes all that remains.
        const double feed = left > 0.0 ? std::min(remaining, left) : remaining;
        runElapsed_ += feed;
        remaining -= feed;
        inner->step(static_cast<float>(feed));
        if (!target_)
            return;
        if (!inner->isDone())
            return;
        inner->stop();
        runStarted_ = false;
        ++count_;
    }
}

} // namespace zen
