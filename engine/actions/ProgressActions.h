#pragma once
// Actions that move a progress bar's percentage over time.

#include "engine/actions/ActionInterval.h"

namespace zen {

class ProgressTimer;

/// Moves a ProgressTimer target from its percentage at the start to `percent` (0–100).
class ProgressTo : public ActionInterval {
public:
    /// Fills (or empties) to `percent` in `duration` seconds.
    static ProgressTo* create(float duration, float percent);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressTo() = default;
    float to_ = 0.f;
    float from_ = 0.f;
};

/// Moves a ProgressTimer target from `fromPercent` to `toPercent` (0–100).
class ProgressFromTo : public ActionInterval {
public:
    /// Goes from `fromPercent` to `toPercent` in `duration` seconds.
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    ProgressFromTo* clone() const override;
    /// Shows `fromPercent` at once.
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressFromTo() = default;
    float from_ = 0.f;
    float to_ = 0.f;
};

} // namespace zen
