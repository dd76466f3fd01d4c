#pragma once
// The base of actions that run for a duration, with progress from 0 to 1.

#include "engine/actions/FiniteTimeAction.h"

namespace zen {

/// A timed action. Each step adds dt to the elapsed time and calls update(elapsed / duration);
/// the step at which the elapsed time reaches the duration calls update(1.0), exactly once, and
/// the action is then done. A duration of 0 finishes on its first step.
class ActionInterval : public FiniteTimeAction {
public:
    /// Sets the duration in seconds (negative counts as 0). Subclasses call it from their init.
    bool initWithDuration(float seconds);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* clone() const override = 0;
    /// Seconds run so far.
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    double elapsed_ = 0.0;
};

} // namespace zen
