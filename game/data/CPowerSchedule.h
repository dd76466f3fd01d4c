#pragma once
// The power schedule: counts seconds on the engine's scheduler and grants one power point
// every 480 s of wall-clock time, up to a full stock of 6.

#include <cstddef>
#include <mutex>

#include "engine/base/Ref.h"

namespace zen {
class Scheduler;
}

/// Process-wide power regeneration timer; the stock and its time stamp live in the archive.
class CPowerSchedule : public zen::Ref {
public:
    /// Seconds of wall-clock time per regenerated point.
    static constexpr int kRegenerationPeriod = 480;

    /// The schedule, created on first use (interval from the archive's time stamp).
    static CPowerSchedule* sharedSchedule();
    /// Stops and destroys the schedule if there is one (application teardown).
    static void purgeSchedule();

    /// Ticks stepPower every second on the director's scheduler, then runs one step at once.
    void start();
    /// Ticks on `scheduler` instead of the director's (tests); then runs one step at once.
    void start(zen::Scheduler* scheduler);
    /// Stops the ticks.
    void stop();
    /// The one-second tick: grants the points that the wall clock says are due.
    void stepPower(float dt);
    /// Interval = whole seconds since the archive's power time stamp, at least 0.
    void resetInterval();
    /// Interval = whole seconds since the power time stamp, not clamped (back from the background).
    void resumeToForeground();
    /// Writes the time to the next point as "%d:%02d" (minutes, seconds), or " " when the stock is full.
    void getPowerTime(char* buffer, std::size_t size) const;

    /// Seconds counted towards the next point.
    int getInterval() const { return interval; }
    void setInterval(int seconds) { interval = seconds; }

private:
    CPowerSchedule();
    ~CPowerSchedule() override;

    int interval = 0;                       ///< seconds counted towards the next point
    zen::Scheduler* m_pScheduler = nullptr; ///< where the tick is registered, null when stopped

    static CPowerSchedule* m_pInstance;
    static std::mutex m_obMutex;
};
