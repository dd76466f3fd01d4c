#pragma once
// Multiplies a node's scale over a duration.

#include "engine/actions/ActionInterval.h"

namespace zen {

/// Multiplies the target's scale at the start by (sx, sy) over `duration` seconds.
class ScaleBy : public ActionInterval {
public:
    /// Both axes by `factor`. Autoreleased; null on failure.
    static ScaleBy* create(float duration, float factor);
    /// Each axis by its own factor.
    static ScaleBy* create(float duration, float factorX, float factorY);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float factorX_ = 1.f, factorY_ = 1.f;
    float startX_ = 1.f, startY_ = 1.f;
};

} // namespace zen
