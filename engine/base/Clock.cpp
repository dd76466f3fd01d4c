#include "engine/base/Clock.h"

#include <chrono>

namespace zen {

namespace {
ClockSource*& current()
{
    static ClockSource* source = nullptr;
    return source;
}
} // namespace

int64_t wallMicros()
{
    if (ClockSource* s = current())
        return s->nowMicros();
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

double wallSeconds()
{
    return static_cast<double>(wallMicros()) / 1e6;
}

int64_t wallTimeSeconds()
{
    int64_t us = wallMicros();
    // Floor, so a clock set before the epoch still rounds the way time() would.
    return us >= 0 ? us / 1'000'000 : -((-us + 999'999) / 1'000'000);
}

void setClockSource(ClockSource* source)
{
    current() = source;
}

} // namespace zen
