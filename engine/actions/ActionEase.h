#pragma once
// The base of eased actions: runs an inner action with a reshaped progress curve.

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace zen {

/// Wraps a timed action; its duration is the inner action's, and each update passes
/// `ease(t)` to the inner action. Subclasses give `ease` and `clone`.
class ActionEase : public ActionInterval {
public:
    /// Sets the inner action (retained). Subclasses call it from their init.
    bool initWithAction(ActionInterval* inner);
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The curve: progress in, eased progress out.
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RefPtr<ActionInterval> inner_;
};

} // namespace zen
