#include "engine/actions/Easing.h"

#include <cmath>

namespace zen::easing {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = 3.14159265358979323846f;
} // namespace

// The endpoints are returned exactly: the curves' float evaluation is a hair off at 0 and 1, and
// an eased action must end exactly where its plain form ends.

float backIn(float t)
{
    if (t == 0.f || t == 1.f)
        return t;
    return t * t * ((kBack + 1.f) * t - kBack);
}

float backOut(float t)
{
    if (t == 0.f || t == 1.f)
        return t;
    t -= 1.f;
    return t * t * ((kBack + 1.f) * t + kBack) + 1.f;
}

float backInOut(float t)
{
    if (t == 0.f || t == 1.f)
        return t;
    t *= 2.f;
    if (t < 1.f)
        return 0.5f * (t * t * ((kBackInOut + 1.f) * t - kBackInOut));
    t -= 2.f;
    return 0.5f * (t * t * ((kBackInOut + 1.f) * t + kBackInOut) + 2.f);
}

float exponentialIn(float t)
{
    if (t == 0.f || t == 1.f)
        return t;
    return std::pow(2.f, 10.f * (t - 1.f));
}

float exponentialOut(float t)
{
    if (t == 0.f || t == 1.f)
        return t;
    return 1.f - std::pow(2.f, -10.f * t);
}

float exponentialInOut(float t)
{
    if (t == 0.f || t == 1.f)
        return t;
    t *= 2.f;
    if (t < 1.f)
        return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
    return 0.5f * (2.f - std::pow(2.f, -10.f * (t - 1.f)));
}

float elasticOut(float t, float period)
{
    if (t == 0.f || t == 1.f)
        return t;
    // A period of 0 or less has no swing to draw; the curve then ends at once.
    if (!(period > 0.f))
        return 1.f;
    const float shift = period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - shift) * 2.f * kPi / period) + 1.f;
}

float sineIn(float t)
{
    if (t == 0.f || t == 1.f)
        return t;
    return 1.f - std::cos(t * kPi * 0.5f);
}

float sineOut(float t)
{
    if (t == 0.f || t == 1.f)
        return t;
    return std::sin(t * kPi * 0.5f);
}

float sineInOut(float t)
{
    if (t == 0.f || t == 1.f)
        return t;
    return -0.5f * (std::cos(kPi * t) - 1.f);
}

} // namespace zen::easing
