#pragma once
// An eased action: starts fast and ends very slowly (exponentialOut curve).

#include "engine/actions/ActionEase.h"

namespace zen {

/// Runs the inner action along the easing::exponentialOut curve: starts fast and ends very slowly (exponentialOut curve).
class EaseExponentialOut : public ActionEase {
public:
    /// Autoreleased; null (logged) without an action.
    static EaseExponentialOut* create(ActionInterval* action);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseExponentialOut* clone() const override;
    float ease(float t) const override;
};

} // namespace zen
