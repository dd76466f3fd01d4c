#pragma once
// The tolerance used when comparing accumulated frame time with a deadline.

namespace zen {

/// Seconds: a time within one microsecond of a deadline counts as having reached it, so that
/// float frame times that add up to an exact interval or duration are not a frame late.
constexpr double kTimeTolerance = 1e-6;

} // namespace zen
