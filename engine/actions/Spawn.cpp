/*
 * Runs several actions on one target side by side. They can be driven in two ways: step hands each
 * unfinished part the raw frame time, while update turns overall progress into each part's own.
 * Both rely on the done flags, which startWithTarget clears, so that a part marked done is neither
 * run nor stopped again until the next start.
 */
#include "engine/actions/Spawn.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace zen {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createObject<Spawn>(actions);
}

Spawn::~Spawn() = default;

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    if (actions.empty()) {
        log("A spawn needs at least one action.");
        return false;
    }
    float longest = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            log("A spawn cannot hold a null action.");
            return false;
        }
        parts_.push_back(Part{a, false});
        longest = std::max(longest, a->getDuration());
    }
    return ActionInterval::initWithDuration(longest);
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts_.size());
    for (const Part& p : parts_)
        copies.push_back(p.action->clone());
    return create(copies);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (Part& p : parts_) {
        p.done = false;
        p.action->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (Part& p : parts_)
        if (!p.done && p.action->isRunning())
            p.action->stop();
    ActionInterval::stop();
}

bool Spawn::isDone() const
{
    return std::all_of(parts_.begin(), parts_.end(), [](const Part& p) { return p.done; });
}

void Spawn::step(float dt)
{
    elapsed_ += dt;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].done)
            continue;
        // This reference keeps the action alive through its own step, even if parts_ lets go of it
        // meanwhile.
        RefPtr<FiniteTimeAction> a = parts_[i].action;
        a->step(dt);
        if (!target_)
            return; // stopped from inside
        if (a->isDone()) {
            parts_[i].done = true;
            a->stop();
        }
    }
}

void Spawn::update(float t)
{
    // Progress-driven (inside an easing). The longest actions follow t as it is (overshoot
    // included); shorter ones stop moving once their share of the time is over; instant ones fire
    // once. Nothing is finished here: stop() ends what still runs.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].done)
            continue;
        RefPtr<FiniteTimeAction> a = parts_[i].action;
        const float d = a->getDuration();
        if (d <= 0.f) {
            // Set before the call, so that a stop() triggered from inside it passes over this part
            // and a later update can't fire it again.
            parts_[i].done = true;
            a->update(1.f);
            if (!target_)
                return;
            a->stop();
            continue;
        }
        // Rescales overall progress to the part's own duration: in a 4 second spawn, a 2 second
        // part gets 0.5 at t = 0.25, and 1.5 at t = 0.75, which is cut to 1 below.
        float local = t * duration_ / d;
        // A shorter part is held at its end but not marked done, so it moves again if an easing
        // brings t back under its share.
        if (d < duration_)
            local = std::min(local, 1.f);
        a->update(local);
        if (!target_)
            return;
    }
}

} // namespace zen
