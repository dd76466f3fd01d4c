#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"
#include "engine/core/TimeTolerance.h"

#include <algorithm>

namespace zen {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createObject<Sequence>(actions);
}

Sequence::~Sequence() = default;

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    if (actions.empty()) {
        log("A sequence needs at least one action.");
        return false;
    }
    double total = 0.0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            log("A sequence cannot hold a null action.");
            return false;
        }
        actions_.emplace_back(a);
        starts_.push_back(total);
        total += a->getDuration();
    }
    return ActionInterval::initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (const RefPtr<FiniteTimeAction>& a : actions_)
        copies.push_back(a->clone());
    return create(copies);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    currentElapsed_ = 0.0;
}

void Sequence::stop()
{
    if (current_ < actions_.size() && currentStarted_ && actions_[current_]->isRunning())
        actions_[current_]->stop();
    ActionInterval::stop();
}

bool Sequence::isDone() const
{
    return current_ >= actions_.size();
}

void Sequence::startCurrent()
{
    actions_[current_]->startWithTarget(target_);
    currentStarted_ = true;
    currentElapsed_ = 0.0;
}

void Sequence::finishCurrent()
{
    if (actions_[current_]->isRunning())
        actions_[current_]->stop();
    ++current_;
    currentStarted_ = false;
}

void Sequence::step(float dt)
{
    elapsed_ += dt;
    double remaining = dt;
    while (current_ < actions_.size()) {
        // Keep the action alive: a call-back inside it may drop the last other reference to us.
        RefPtr<FiniteTimeAction> a = actions_[current_];
        if (!currentStarted_)
            startCurrent();
        const double d = a->getDuration();
        if (d > 0.0 && remaining <= 0.0)
            break; // started on time, runs from the next frame
        const double left = d - currentElapsed_;
        // Instant actions take no time; an action past its duration but not done gets the rest.
        const double feed = d <= 0.0 ? 0.0 : left > 0.0 ? std::min(remaining, left) : remaining;
        currentElapsed_ += feed;
        remaining -= feed;
        a->step(static_cast<float>(feed));
        if (!target_)
            return; // stopped from inside (the node was removed or its actions stopped)
        if (!a->isDone())
            break;
        finishCurrent();
    }
}

void Sequence::update(float t)
{
    // Progress-driven (inside an easing): finish every action that ends before the new time, then
    // place the current one. The last action is only placed, never finished here, so an easing that
    // overshoots past the end and comes back still moves it; a stop() ends it. Time does not run
    // backwards into an action that has finished.
    const double now = static_cast<double>(t) * duration_;
    const std::size_t n = actions_.size();
    while (current_ < n) {
        RefPtr<FiniteTimeAction> a = actions_[current_];
        if (!currentStarted_)
            startCurrent();
        const double d = a->getDuration();
        const double start = starts_[current_];
        if (d <= 0.0) {
            if (now < start - kTimeTolerance)
                break;
            a->update(1.f); // instant actions fire once, when their moment comes
            if (!target_)
                return;
            finishCurrent();
            continue;
        }
        if (current_ + 1 < n && now >= start + d - kTimeTolerance) {
            a->update(1.f);
            if (!target_)
                return;
            finishCurrent();
            continue;
        }
        a->update(static_cast<float>((now - start) / d));
        break;
    }
}

} // namespace zen
