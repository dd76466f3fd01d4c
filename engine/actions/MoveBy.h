#pragma once
// Moves a node by an offset over a duration.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace zen {

/// Moves the target by `delta` (parent space, design units) over `duration` seconds.
class MoveBy : public ActionInterval {
public:
    /// Autoreleased; null on failure.
    static MoveBy* create(float duration, const Vec2& delta);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
};

} // namespace zen
