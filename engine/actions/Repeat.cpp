/*
 * Runs one inner action several times, restarting it for each run and counting the finished ones.
 * Two paths drive it: step feeds it elapsed seconds, while update places it by overall progress.
 * Both share the run count and the started flag, which startWithTarget resets.
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"
#include "engine/core/TimeTolerance.h"

#include <algorithm>
#include <cmath>

namespace zen {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    return createObject<Repeat>(action, times);
}

Repeat::~Repeat() = default;

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (!action) {
        log("A repeat needs an action.");
        return false;
    }
    inner_ = action;
    times_ = times;
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const
{
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    count_ = 0;
    runStarted_ = false;
    runElapsed_ = 0.0;
}

void Repeat::stop()
{
    if (runStarted_ && inner_->isRunning())
        inner_->stop();
    runStarted_ = false;
    ActionInterval::stop();
}

bool Repeat::isDone() const
{
    // Counts finished runs rather than time, so zero times is done at once.
    return count_ >= times_;
}

void Repeat::startRun()
{
    inner_->startWithTarget(target_);
    runStarted_ = true;
    runElapsed_ = 0.0;
}

void Repeat::finishRun()
{
    if (inner_->isRunning())
        inner_->stop();
    ++count_;
    runStarted_ = false;
}

void Repeat::step(float dt)
{
    elapsed_ += dt;
    double remaining = dt;
    // Keeps the inner action alive while its own step executes.
    RefPtr<FiniteTimeAction> inner = inner_;
    while (count_ < times_) {
        if (!runStarted_)
            startRun();
        const double d = inner->getDuration();
        // With 0.5 s runs and a dt of 1.25, the loop feeds 0.5, 0.5 and 0.25, then stops here.
        // Instant actions go on without time left.
        if (d > 0.0 && remaining <= 0.0)
            break;
        const double left = d - runElapsed_;
        // Instant actions take no time; an action past its duration but not done gets the rest.
        const double feed = d <= 0.0 ? 0.0 : left > 0.0 ? std::min(remaining, left) : remaining;
        runElapsed_ += feed;
        remaining -= feed;
        inner->step(static_cast<float>(feed));
        // The inner step may have stopped this repeat, so the run must not be counted or
        // restarted.
        if (!target_)
            return;
        if (!inner->isDone())
            break;
        finishRun();
    }
}

void Repeat::update(float t)
{
    // Progress-driven (inside an easing): complete the runs that end before the new time and
    // place the current run; the last run is only placed (see Sequence::update).
    if (times_ == 0)
        return;
    const double pos = static_cast<double>(t) * times_; // in runs
    while (count_ < times_) {
        if (!runStarted_)
            startRun();
        // At t = 0.5 with three times, pos is 1.5: the first run completes and the second is
        // placed at 0.5. The tolerance accepts a boundary narrowly missed through rounding.
        if (count_ + 1 < times_ && pos >= count_ + 1 - kTimeTolerance) {
            inner_->update(1.f);
            if (!target_)
                return;
            finishRun();
            continue;
        }
        inner_->update(static_cast<float>(pos - count_));
        break;
    }
}

} // namespace zen
