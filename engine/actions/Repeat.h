#pragma once
// Runs an action a number of times.

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace zen {

/// Runs `action` `times` times in a row (restarted each time from the target's state then);
/// time left over when one run ends goes into the next. Duration = times × the action's.
class Repeat : public ActionInterval {
public:
    /// Autoreleased; null (logged) without an action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;
    /// Runs completed so far.
    unsigned getCompletedRuns() const { return count_; }
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    void startRun();
    void finishRun();

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned count_ = 0;
    bool runStarted_ = false;
    double runElapsed_ = 0.0;
};

} // namespace zen
