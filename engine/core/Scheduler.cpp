/*
 * Spreads each frame's time step over two lists: per-frame updates kept sorted by priority, then
 * interval timers that add up time until they are due. Callbacks may schedule, unschedule or pause
 * anything while these lists are being walked, so removals only set a dead flag and new updates
 * wait in a separate list. When the outermost update ends, sweep erases the dead entries and
 * merges the waiting ones. Paused targets are also remembered by pointer, so that callbacks
 * scheduled later start out paused.
 */
#include "engine/core/Scheduler.h"

#include "engine/base/Log.h"
#include "engine/core/TimeTolerance.h"

#include <algorithm>

namespace zen {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// ---- lookups -------------------------------------------------------------------

Scheduler::Timer* Scheduler::findTimer(const Ref* target, SelSchedule selector)
{
    for (Timer& t : timers_)
        if (!t.dead && t.target == target && t.selector == selector)
            return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const Ref* target, SelSchedule selector) const
{
    // The cast is sound because the non-const overload only reads the list.
    return const_cast<Scheduler*>(this)->findTimer(target, selector);
}

const Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) const
{
    for (const UpdateEntry& e : updates_)
        if (!e.dead && e.target == target)
            return &e;
    // Waiting updates count as scheduled too, which keeps a target from getting a second update
    // within the same frame.
    for (const UpdateEntry& e : pendingUpdates_)
        if (!e.dead && e.target == target)
            return &e;
    return nullptr;
}

bool Scheduler::isScheduled(const Ref* target, SelSchedule selector) const
{
    return findTimer(target, selector) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Ref* target) const
{
    return findUpdate(target) != nullptr;
}

bool Scheduler::isTargetPaused(const Ref* target) const
{
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

std::size_t Scheduler::timerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.dead; }));
}

// ---- scheduling ----------------------------------------------------------------

void Scheduler::schedule(Ref* target, SelSchedule selector, float interval, unsigned repeat, float delay, bool paused)
{
    if (!target || !selector) {
        log("Cannot schedule a callback without a target or a selector.");
        return;
    }
    // Passing false does not resume a target that is already paused; its new timer starts paused
    // as well.
    if (paused)
        pauseTarget(target);
    if (interval < 0.f)
        interval = 0.f;
    if (Timer* t = findTimer(target, selector)) {
        if (finished(*t)) {
            // Re-scheduled from inside its own last call: start over with the new settings,
            // instead of silently losing the request when the old timer is retired.
            *t = Timer{target, selector, interval, repeat, delay};
            t->delayDone = delay <= 0.f;
            t->paused = isTargetPaused(target);
        } else {
            // Repeat count, delay and elapsed time stay as they were, so the new interval applies
            // to the time already counted.
            t->interval = interval;
        }
        return;
    }
    Timer t{target, selector, interval, repeat, delay};
    t.delayDone = delay <= 0.f;
    t.paused = isTargetPaused(target);
    // Appending never disturbs an update in progress: it walks only the timers that existed when
    // it began, by index.
    timers_.push_back(t);
}

void Scheduler::unschedule(Ref* target, SelSchedule selector)
{
    if (Timer* t = findTimer(target, selector)) {
        t->dead = true;
        needsSweep_ = true;
        if (updating_ == 0)
            sweep();
    }
}

void Scheduler::insertUpdate(const UpdateEntry& e)
{
    // Stops at the first strictly larger priority, so equal ones keep their order: adding 0 to 0,
    // 0, 5 puts it third.
    auto pos = std::find_if(updates_.begin(), updates_.end(),
                            [&](const UpdateEntry& o) { return o.priority > e.priority; });
    updates_.insert(pos, e);
}

void Scheduler::scheduleUpdate(Ref* target, SelSchedule updateSelector, int priority, bool paused)
{
    if (!target || !updateSelector) {
        log("Cannot schedule an update without a target or a selector.");
        return;
    }
    if (paused)
        pauseTarget(target);
    if (findUpdate(target))
        return;
    UpdateEntry e{target, updateSelector, priority};
    e.paused = isTargetPaused(target);
    // Inserting into the sorted list now would shift entries under the running loop, which could
    // then call one twice.
    if (updating_ > 0)
        pendingUpdates_.push_back(e);
    else
        insertUpdate(e);
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    for (UpdateEntry& e : updates_)
        if (!e.dead && e.target == target) {
            e.dead = true;
            needsSweep_ = true;
        }
    // No sweep flag is needed here, because sweep drops dead waiting entries whenever that list is
    // not empty.
    for (UpdateEntry& e : pendingUpdates_)
        if (e.target == target)
            e.dead = true;
    if (updating_ == 0)
        sweep();
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    for (Timer& t : timers_)
        if (t.target == target && !t.dead) {
            t.dead = true;
            needsSweep_ = true;
        }
    unscheduleUpdate(target);
    // The list holds bare pointers. A stale one would make a new object allocated at the same
    // address start out paused.
    auto it = std::find(pausedTargets_.begin(), pausedTargets_.end(), target);
    if (it != pausedTargets_.end())
        pausedTargets_.erase(it);
    if (updating_ == 0)
        sweep();
}

void Scheduler::unscheduleAll()
{
    for (Timer& t : timers_)
        t.dead = true;
    for (UpdateEntry& e : updates_)
        e.dead = true;
    for (UpdateEntry& e : pendingUpdates_)
        e.dead = true;
    pausedTargets_.clear();
    needsSweep_ = true;
    if (updating_ == 0)
        sweep();
}

// Sets the flag on every entry as well as in the list, so the frame loop need not search the list
// for each callback. Pauses do not nest: one resumeTarget undoes any number of them.
void Scheduler::pauseTarget(Ref* target)
{
    if (!target)
        return;
    if (!isTargetPaused(target))
        pausedTargets_.push_back(target);
    for (Timer& t : timers_)
        if (t.target == target)
            t.paused = true;
    for (UpdateEntry& e : updates_)
        if (e.target == target)
            e.paused = true;
    for (UpdateEntry& e : pendingUpdates_)
        if (e.target == target)
            e.paused = true;
}

void Scheduler::resumeTarget(Ref* target)
{
    auto it = std::find(pausedTargets_.begin(), pausedTargets_.end(), target);
    if (it != pausedTargets_.end())
        pausedTargets_.erase(it);
    for (Timer& t : timers_)
        if (t.target == target)
            t.paused = false;
    for (UpdateEntry& e : updates_)
        if (e.target == target)
            e.paused = false;
    for (UpdateEntry& e : pendingUpdates_)
        if (e.target == target)
            e.paused = false;
}

// ---- the frame -----------------------------------------------------------------

void Scheduler::update(float dt)
{
    dt *= timeScale_;
    ++updating_;

    // Per-frame updates. Entries are only marked while we walk; new ones wait in pendingUpdates_.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        // Copied when its turn comes, so a pause or removal made by an earlier callback in this
        // frame is already seen.
        UpdateEntry e = updates_[i];
        if (e.dead || e.paused)
            continue;
        e.target->retain();
        (e.target->*e.selector)(dt);
        e.target->release();
    }

    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i)
        runTimer(i, dt);

    --updating_;
    if (updating_ == 0)
        sweep();
}

// Adds the step to one timer and fires it as often as the elapsed time allows. With a delay the
// first call comes when the delay is over; without one it comes after the first full interval.
void Scheduler::runTimer(std::size_t i, float dt)
{
    // timers_ may grow (and move) during a call, so the entry is re-read by index after each one.
    {
        Timer& t = timers_[i];
        // Leaving before the step is added means paused time never counts towards a call.
        if (t.dead || t.paused)
            return;
        t.elapsed += dt;
        t.sinceLast += dt;
    }
    auto fire = [&]() -> bool {
        Timer& t = timers_[i];
        Ref* target = t.target;
        SelSchedule sel = t.selector;
        float arg = static_cast<float>(t.sinceLast);
        // Cleared before the call, so further calls in the same update receive 0.
        t.sinceLast = 0.0;
        ++t.calls;
        target->retain();
        (target->*sel)(arg);
        target->release();
        // Looked up again because the callback may have grown the vector. With a repeat of 2 the
        // timer is retired after its third call. One that was restarted inside the callback has a
        // call count of 0 and lives on.
        Timer& after = timers_[i];
        if (!after.dead && finished(after)) {
            after.dead = true;
            needsSweep_ = true;
        }
        return !after.dead && !after.paused;
    };

    if (!timers_[i].delayDone) {
        Timer& t = timers_[i];
        // The tolerance lets a sum that falls short by a rounding error still count as due, and
        // the clamp below then keeps the remainder from going negative.
        if (t.elapsed < t.delay - kTimeTolerance)
            return;
        // Time beyond the delay counts towards the interval. With delay 1, interval 0.5 and a
        // first step of 1.75, 0.75 is left: the timer fires for the delay, then once more below,
        // and keeps 0.25.
        t.elapsed = std::max(0.0, t.elapsed - t.delay);
        t.delayDone = true;
        if (!fire())
            return;
        if (timers_[i].interval <= 0.f) {
            timers_[i].elapsed = 0.0;
            return;
        }
    } else if (timers_[i].interval <= 0.f) {
        // A zero interval means one call per update whatever the step, so no time is carried over.
        timers_[i].elapsed = 0.0;
        fire();
        return;
    }

    // Catch up: one call per whole interval that has passed, the remainder carried over.
    while (true) {
        Timer& t = timers_[i];
        if (t.dead || t.paused || t.elapsed < t.interval - kTimeTolerance)
            break;
        // With interval 0.5, a first step of 1.25 leaves 0.75 and then 0.25, which makes two
        // calls: the first receives 1.25, the second 0.
        t.elapsed = std::max(0.0, t.elapsed - t.interval);
        if (!fire())
            break;
    }
}

// Must run only when no update is in progress, since it moves entries in both walked lists. Dead
// entries go first, then the waiting updates take their places by priority.
void Scheduler::sweep()
{
    if (needsSweep_) {
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                      timers_.end());
        updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.dead; }),
                       updates_.end());
        needsSweep_ = false;
    }
    if (!pendingUpdates_.empty()) {
        for (const UpdateEntry& e : pendingUpdates_)
            if (!e.dead)
                insertUpdate(e);
        pendingUpdates_.clear();
    }
}

} // namespace zen
