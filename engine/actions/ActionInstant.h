#pragma once
// The base of actions that do their work at once (show, hide, call-backs, remove).

#include "engine/actions/FiniteTimeAction.h"

namespace zen {

/// An action of duration 0: its first step calls update(1.0) once and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;

protected:
    bool done_ = false;
};

} // namespace zen
