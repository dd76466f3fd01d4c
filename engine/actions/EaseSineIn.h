#pragma once
// An eased action: starts gently (sineIn curve).

#include "engine/actions/ActionEase.h"

namespace zen {

/// Runs the inner action along the easing::sineIn curve: starts gently (sineIn curve).
class EaseSineIn : public ActionEase {
public:
    /// Autoreleased; null (logged) without an action.
    static EaseSineIn* create(ActionInterval* action);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseSineIn* clone() const override;
    float ease(float t) const override;
};

} // namespace zen
