#pragma once
// An action with a known duration (the kind that sequences, spawns and repeats combine).

#include "engine/actions/Action.h"

namespace zen {

/// An action that ends after `getDuration()` seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    /// Duration in seconds.
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0.f;
};

} // namespace zen
