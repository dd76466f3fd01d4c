#pragma once
// Runs actions at the same time.

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

#include <initializer_list>
#include <vector>

namespace zen {

/// Starts all its actions together; it ends when the longest ends. Each action finishes at its
/// own duration.
class Spawn : public ActionInterval {
public:
    /// Autoreleased; null (logged) when the list is empty or holds a null action.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;

private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        bool done = false;
    };
    std::vector<Part> parts_;
};

} // namespace zen
