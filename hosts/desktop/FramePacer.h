#pragma once
// Waiting out the rest of a frame without spinning on the clock.

#include <cstdint>

namespace zen {

/// The time source of a FramePacer: the monotonic clock by default, a fake one in tests.
class PacerClock {
public:
    virtual ~PacerClock() = default;
    /// Now, nanoseconds.
    virtual std::int64_t nowNs() const = 0;
    /// Returns once the clock reads `deadlineNs` or later (at once when it already does).
    virtual void sleepUntil(std::int64_t deadlineNs) const = 0;
};

/// Sleeps the desktop host's frame loop until the next frame is due. Deadlines are an absolute
/// schedule, one interval after another, so a late wake-up shortens the next wait instead of
/// pushing every later frame back; after a stall the schedule starts again from now rather than
/// running a burst of frames to catch up. The waits are kernel sleeps on the monotonic clock to an
/// absolute deadline: they cost no processor time and end within the timer slack.
class FramePacer {
public:
    /// Paces on `clock` (not owned; it must outlive the pacer), or on the monotonic clock when null.
    explicit FramePacer(const PacerClock* clock = nullptr);

    /// Sleeps until the frame after the one just run is due and returns that deadline, ns.
    /// `frameStartNs` (on the pacer's clock) is when the frame just run began; it starts the
    /// schedule on the first call, after a stall and after an interval of 0 or less (no pacing).
    std::int64_t waitForNextFrame(std::int64_t frameStartNs, double intervalSeconds);
    /// Now on the pacer's clock, ns.
    std::int64_t nowNs() const;

    /// The monotonic clock with kernel sleeps.
    static const PacerClock& monotonicClock();

private:
    const PacerClock* clock_;
    std::int64_t deadline_ = 0; ///< the last deadline waited for, ns
    bool scheduled_ = false;    ///< false until the first wait, and after a restart
};

} // namespace zen
