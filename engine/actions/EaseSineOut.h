#pragma once
// An eased action: ends gently (sineOut curve).

#include "engine/actions/ActionEase.h"

namespace zen {

/// Runs the inner action along the easing::sineOut curve: ends gently (sineOut curve).
class EaseSineOut : public ActionEase {
public:
    /// Autoreleased; null (logged) without an action.
    static EaseSineOut* create(ActionInterval* action);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseSineOut* clone() const override;
    float ease(float t) const override;
};

} // namespace zen
