#pragma once
// Waiting out the rest of a frame without spinning on the clock.

#include <cstdint>

namespace zen {

/// Sleeps the desktop host's frame loop until the next frame is due. The wait is a kernel sleep on the
/// monotonic clock to an absolute deadline, so it ends within the timer slack (well under a millisecond)
/// and costs no processor time while it lasts.
class FramePacer {
public:
    /// Now on the monotonic clock, nanoseconds.
    static std::int64_t nowNs();
    /// Sleeps until the monotonic clock reads `deadlineNs` (at once when it already has).
    static void sleepUntil(std::int64_t deadlineNs);
    /// Sleeps until `intervalSeconds` after `frameStartNs` (a reading of nowNs()).
    static void waitForNextFrame(std::int64_t frameStartNs, double intervalSeconds);
};

} // namespace zen
