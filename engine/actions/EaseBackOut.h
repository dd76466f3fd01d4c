#pragma once
// An eased action: overshoots the end a little and settles back (backOut curve).

#include "engine/actions/ActionEase.h"

namespace zen {

/// Runs the inner action along the easing::backOut curve: overshoots the end a little and settles back (backOut curve).
class EaseBackOut : public ActionEase {
public:
    /// Autoreleased; null (logged) without an action.
    static EaseBackOut* create(ActionInterval* action);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseBackOut* clone() const override;
    float ease(float t) const override;
};

} // namespace zen
