#include "hosts/desktop/FramePacer.h"

#include <cerrno>
#include <ctime>

namespace zen {

namespace {

class MonotonicClock final : public PacerClock {
public:
    std::int64_t nowNs() const override
    {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }

    void sleepUntil(std::int64_t deadlineNs) const override
    {
        if (deadlineNs <= nowNs())
            return;
        timespec deadline{};
        deadline.tv_sec = static_cast<time_t>(deadlineNs / 1'000'000'000);
        deadline.tv_nsec = static_cast<long>(deadlineNs % 1'000'000'000);
        // An absolute deadline survives signals: the sleep simply goes on to the same moment.
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {}
    }
};

} // namespace

const PacerClock& FramePacer::monotonicClock()
{
    static const MonotonicClock clock;
    return clock;
}

FramePacer::FramePacer(const PacerClock* clock) : clock_(clock ? clock : &monotonicClock())
{
}

std::int64_t FramePacer::nowNs() const
{
    return clock_->nowNs();
}

std::int64_t FramePacer::waitForNextFrame(std::int64_t frameStartNs, double intervalSeconds)
{
    const std::int64_t now = clock_->nowNs();
    if (intervalSeconds <= 0) {
        scheduled_ = false;
        return now;
    }
    const auto interval = static_cast<std::int64_t>(intervalSeconds * 1e9);
    // Each deadline follows the last one, not the moment the frame happened to end: what a wake-up
    // overslept is taken off the next wait, so the frame rate holds on a loaded machine.
    deadline_ = scheduled_ ? deadline_ + interval : frameStartNs + interval;
    scheduled_ = true;
    // A whole interval behind (a dragged window, a debugger, a slow frame): start afresh from now
    // instead of running frames back to back until the old schedule is met.
    if (now - deadline_ > interval)
        deadline_ = now;
    clock_->sleepUntil(deadline_);
    return deadline_;
}

} // namespace zen
