#include "hosts/desktop/FramePacer.h"

#include <cerrno>
#include <ctime>

namespace zen {

std::int64_t FramePacer::nowNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void FramePacer::sleepUntil(std::int64_t deadlineNs)
{
    if (deadlineNs <= nowNs())
        return;
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(deadlineNs / 1'000'000'000);
    deadline.tv_nsec = static_cast<long>(deadlineNs % 1'000'000'000);
    // An absolute deadline survives signals: the sleep simply goes on to the same moment.
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {}
}

void FramePacer::waitForNextFrame(std::int64_t frameStartNs, double intervalSeconds)
{
    if (intervalSeconds <= 0)
        return;
    sleepUntil(frameStartNs + static_cast<std::int64_t>(intervalSeconds * 1e9));
}

} // namespace zen
