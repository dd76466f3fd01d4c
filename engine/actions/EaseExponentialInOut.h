#pragma once
// An eased action: slow at both ends, fast in the middle (exponentialInOut curve).

#include "engine/actions/ActionEase.h"

namespace zen {

/// Runs the inner action along the easing::exponentialInOut curve: slow at both ends, fast in the middle (exponentialInOut curve).
class EaseExponentialInOut : public ActionEase {
public:
    /// Autoreleased; null (logged) without an action.
    static EaseExponentialInOut* create(ActionInterval* action);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseExponentialInOut* clone() const override;
    float ease(float t) const override;
};

} // namespace zen
