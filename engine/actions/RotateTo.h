#pragma once
// Turns a node to an angle over a duration, the short way round.

#include "engine/actions/ActionInterval.h"

namespace zen {

/// Turns the target from its rotation at the start to `degrees` (clockwise) over `duration`
/// seconds, through the smaller of the two arcs; at the end its rotation is exactly `degrees`.
class RotateTo : public ActionInterval {
public:
    /// Autoreleased; null on failure.
    static RotateTo* create(float duration, float degrees);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float end_ = 0.f;
    float start_ = 0.f;
    float delta_ = 0.f;
};

} // namespace zen
