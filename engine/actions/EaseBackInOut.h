#pragma once
// An eased action: pulls back at the start and overshoots at the end (backInOut curve).

#include "engine/actions/ActionEase.h"

namespace zen {

/// Runs the inner action along the easing::backInOut curve: pulls back at the start and overshoots at the end (backInOut curve).
class EaseBackInOut : public ActionEase {
public:
    /// Autoreleased; null (logged) without an action.
    static EaseBackInOut* create(ActionInterval* action);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseBackInOut* clone() const override;
    float ease(float t) const override;
};

} // namespace zen
