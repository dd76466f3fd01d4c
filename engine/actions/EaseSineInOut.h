#pragma once
// An eased action: starts and ends gently (sineInOut curve).

#include "engine/actions/ActionEase.h"

namespace zen {

/// Runs the inner action along the easing::sineInOut curve: starts and ends gently (sineInOut curve).
class EaseSineInOut : public ActionEase {
public:
    /// Autoreleased; null (logged) without an action.
    static EaseSineInOut* create(ActionInterval* action);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseSineInOut* clone() const override;
    float ease(float t) const override;
};

} // namespace zen
