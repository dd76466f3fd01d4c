#pragma once
// Easing curves: progress in, eased progress out. Each maps 0 to 0 and 1 to 1 exactly.

namespace zen::easing {

/// Pulls back first, then accelerates to the end (undershoots below 0).
float backIn(float t);
/// Overshoots past the end, then settles (goes above 1).
float backOut(float t);
/// backIn for the first half, backOut for the second.
float backInOut(float t);
/// Starts very slowly, ends fast (2^(10(t−1))).
float exponentialIn(float t);
/// Starts fast, ends very slowly (1 − 2^(−10t)).
float exponentialOut(float t);
/// exponentialIn for the first half, exponentialOut for the second.
float exponentialInOut(float t);
/// Shoots past the end and swings around it with a shrinking amplitude, like a released spring
/// (2^(−10t) · sin((t − period/4) · 2π / period) + 1); `period` is the swing's length in progress units.
float elasticOut(float t, float period = 0.3f);
/// A quarter sine wave: slow start.
float sineIn(float t);
/// A quarter sine wave: slow end.
float sineOut(float t);
/// Half a cosine wave: slow start and end.
float sineInOut(float t);

} // namespace zen::easing
