#pragma once
// An eased action: pulls back a little, then runs to the end (backIn curve).

#include "engine/actions/ActionEase.h"

namespace zen {

/// Runs the inner action along the easing::backIn curve: pulls back a little, then runs to the end (backIn curve).
class EaseBackIn : public ActionEase {
public:
    /// Autoreleased; null (logged) without an action.
    static EaseBackIn* create(ActionInterval* action);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseBackIn* clone() const override;
    float ease(float t) const override;
};

} // namespace zen
