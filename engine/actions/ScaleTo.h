#pragma once
// Scales a node to a factor over a duration.

#include "engine/actions/ActionInterval.h"

namespace zen {

/// Changes the target's scale from its value at the start to (sx, sy) over `duration` seconds.
class ScaleTo : public ActionInterval {
public:
    /// Both axes to `scale`. Autoreleased; null on failure.
    static ScaleTo* create(float duration, float scale);
    /// Each axis to its own factor.
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1.f, endY_ = 1.f;
    float startX_ = 1.f, startY_ = 1.f;
};

} // namespace zen
