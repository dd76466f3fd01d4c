#pragma once
// Turns a node by an angle over a duration.

#include "engine/actions/ActionInterval.h"

namespace zen {

/// Adds `degrees` (clockwise) to the target's rotation at the start over `duration` seconds.
class RotateBy : public ActionInterval {
public:
    /// Autoreleased; null on failure.
    static RotateBy* create(float duration, float degrees);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float delta_ = 0.f;
    float start_ = 0.f;
};

} // namespace zen
