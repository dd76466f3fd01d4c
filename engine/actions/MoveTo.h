#pragma once
// Moves a node to a position over a duration.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace zen {

/// Moves the target from where it is at the start to `position` (parent space) over `duration`
/// seconds; at the end it stands exactly at `position`.
class MoveTo : public ActionInterval {
public:
    /// Autoreleased; null on failure.
    static MoveTo* create(float duration, const Vec2& position);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 end_;
    Vec2 start_;
};

} // namespace zen
