#pragma once
// Removes a node from its parent.

#include "engine/actions/ActionInstant.h"

namespace zen {

/// Removes the target from its parent; with cleanup (the default) its actions and callbacks stop,
/// this action's own sequence included.
class RemoveSelf : public ActionInstant {
public:
    /// Autoreleased.
    static RemoveSelf* create(bool cleanup = true);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    bool cleanup_ = true;
};

} // namespace zen
