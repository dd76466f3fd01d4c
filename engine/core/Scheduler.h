#pragma once
// Calls (target, member) callbacks every frame or every n seconds, and per-frame updates by priority.

#include "engine/base/Ref.h"

#include <climits>
#include <vector>

namespace zen {

/// Drives every timed callback of the game. Targets are not retained between frames: a target
/// unschedules itself before it dies (Node does so in its destructor); during its own callback a
/// target is retained, so a callback may safely remove or release its own object.
///
/// Order within one `update(dt)`: per-frame updates by priority (smaller first, ties in the order
/// they were scheduled), then interval callbacks in the order they were scheduled. Callbacks
/// scheduled during an update start counting on the next update; callbacks unscheduled during an
/// update are not called again, not even later in the same update.
class Scheduler : public Ref {
public:
    /// Repeat count meaning "forever".
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    /// Priority of the action manager's update (runs before every other update).
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    /// Advances every callback by `dt` seconds (scaled by the time scale).
    void update(float dt);

    /// Calls `(target->*selector)(elapsed)` every `interval` seconds (0: every update), `repeat`
    /// more times after the first (kRepeatForever: forever), the first call after `delay` seconds.
    /// When one update spans several intervals the callback fires once per interval; each call
    /// receives the seconds since its previous call (0 for the extra calls of the same update).
    /// Scheduling an already scheduled (target, selector) only changes its interval (a callback
    /// that re-schedules itself during its own last call is scheduled afresh).
    /// `paused` pauses the whole target (see pauseTarget).
    void schedule(Ref* target, SelSchedule selector, float interval, unsigned repeat, float delay, bool paused);
    /// Calls `selector` every `interval` seconds, forever, without delay.
    void schedule(Ref* target, SelSchedule selector, float interval, bool paused)
    {
        schedule(target, selector, interval, kRepeatForever, 0.f, paused);
    }
    /// Stops (target, selector); nothing when it is not scheduled.
    void unschedule(Ref* target, SelSchedule selector);
    /// True when (target, selector) is scheduled.
    bool isScheduled(const Ref* target, SelSchedule selector) const;

    /// Calls `(target->*updateSelector)(dt)` every update, ordered by `priority` (smaller first).
    /// A target has at most one update; scheduling it again keeps the first registration.
    void scheduleUpdate(Ref* target, SelSchedule updateSelector, int priority, bool paused);
    /// Stops the per-frame update of `target`.
    void unscheduleUpdate(Ref* target);
    /// True when `target` has a per-frame update.
    bool isUpdateScheduled(const Ref* target) const;

    /// Stops every callback and the update of `target` and forgets its paused state.
    void unscheduleAllForTarget(Ref* target);
    /// Stops everything, the action manager's update included.
    void unscheduleAll();

    /// Pauses every callback and the update of `target`, present and future, until resumeTarget.
    void pauseTarget(Ref* target);
    /// Resumes `target`.
    void resumeTarget(Ref* target);
    /// True when `target` is paused.
    bool isTargetPaused(const Ref* target) const;

    /// Multiplies every dt given to update (1 = real time, 0.5 = half speed).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// Number of interval callbacks currently scheduled (for tests and diagnostics).
    std::size_t timerCount() const;

private:
    struct Timer {
        Ref* target;
        SelSchedule selector;
        float interval;
        unsigned repeat; // calls after the first; kRepeatForever: forever
        float delay;
        double elapsed = 0.0;   // time counted towards the next call
        double sinceLast = 0.0; // time since the previous call (or since scheduling)
        unsigned calls = 0;     // calls made so far
        bool delayDone = false;
        bool paused = false;
        bool dead = false;
    };
    struct UpdateEntry {
        Ref* target;
        SelSchedule selector;
        int priority;
        bool paused = false;
        bool dead = false;
    };

    Timer* findTimer(const Ref* target, SelSchedule selector);
    const Timer* findTimer(const Ref* target, SelSchedule selector) const;
    const UpdateEntry* findUpdate(const Ref* target) const;
    void insertUpdate(const UpdateEntry& e);
    void runTimer(std::size_t index, float dt);
    void sweep();
    bool finished(const Timer& t) const { return t.repeat != kRepeatForever && t.calls > t.repeat; }

    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<Timer> timers_;
    std::vector<Ref*> pausedTargets_;
    float timeScale_ = 1.f;
    int updating_ = 0; // depth of update() calls
    bool needsSweep_ = false;
};

} // namespace zen
