#pragma once
// Runs actions one after another.

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

#include <initializer_list>
#include <vector>

namespace zen {

/// Runs its actions in order; its duration is the sum of theirs. Time left over in the frame an
/// action ends goes on to the next action, and instant actions that follow each other all run in
/// the same frame, in order. Each action starts when the previous one has finished.
class Sequence : public ActionInterval {
public:
    /// Autoreleased; null (logged) when the list is empty or holds a null action.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;
    /// Number of actions in the sequence.
    std::size_t size() const { return actions_.size(); }

private:
    void startCurrent();
    void finishCurrent();

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_; // start time of each action within the sequence
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    double currentElapsed_ = 0.0;
};

} // namespace zen
