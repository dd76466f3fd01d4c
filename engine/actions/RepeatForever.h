#pragma once
// Runs an action again and again.

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace zen {

class ActionInterval;

/// Runs `action` over and over until stopped; time left over when one run ends goes into the next.
/// An action of duration 0 runs once per frame.
class RepeatForever : public Action {
public:
    /// Autoreleased; null (logged) without an action.
    static RepeatForever* create(ActionInterval* action);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_.get(); }
    /// Runs completed so far.
    unsigned getCompletedRuns() const { return count_; }

private:
    RefPtr<ActionInterval> inner_;
    bool runStarted_ = false;
    double runElapsed_ = 0.0;
    unsigned count_ = 0;
};

} // namespace zen
