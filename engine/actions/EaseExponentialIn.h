#pragma once
// An eased action: starts very slowly and ends fast (exponentialIn curve).

#include "engine/actions/ActionEase.h"

namespace zen {

/// Runs the inner action along the easing::exponentialIn curve: starts very slowly and ends fast (exponentialIn curve).
class EaseExponentialIn : public ActionEase {
public:
    /// Autoreleased; null (logged) without an action.
    static EaseExponentialIn* create(ActionInterval* action);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseExponentialIn* clone() const override;
    float ease(float t) const override;
};

} // namespace zen
