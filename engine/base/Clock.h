#pragma once
// Wall-clock time through one replaceable source, so tests control time.

#include <cstdint>

namespace zen {

/// Where wall-clock readings come from.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    /// Microseconds since the Unix epoch.
    virtual int64_t nowMicros() = 0;
};

/// Wall-clock seconds since the Unix epoch (fractional).
double wallSeconds();
/// Wall-clock microseconds since the Unix epoch.
int64_t wallMicros();
/// Whole wall-clock seconds since the Unix epoch (what `time(nullptr)` would say).
int64_t wallTimeSeconds();

/// Replaces the clock source (null restores the system clock). The caller keeps ownership.
void setClockSource(ClockSource* source);

/// A clock that only moves when told to; for tests and reproducible runs.
class ManualClock : public ClockSource {
public:
    explicit ManualClock(int64_t startMicros = 1'700'000'000'000'000) : now_(startMicros) {}
    int64_t nowMicros() override { return now_; }
    /// Sets the reading in microseconds.
    void setMicros(int64_t us) { now_ = us; }
    /// Moves the reading by `seconds` (may be negative).
    void advanceSeconds(double seconds) { now_ += static_cast<int64_t>(seconds * 1e6); }

private:
    int64_t now_;
};

/// Installs a clock source for the lifetime of this object (tests).
class ScopedClock {
public:
    explicit ScopedClock(ClockSource* source) { setClockSource(source); }
    ~ScopedClock() { setClockSource(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace zen
