#pragma once
// Calls a member function (or a function) as a step of a sequence.

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"

#include <functional>

namespace zen {

/// Calls `(target->*selector)()` once. The target is retained until the action is destroyed.
class CallFunc : public ActionInstant {
public:
    /// Autoreleased; null without a target or selector.
    static CallFunc* create(Ref* target, SelCallFunc selector);
    template <class T>
    static CallFunc* create(T* target, void (T::*m)())
    {
        return create(target, toSelCallFunc(m));
    }
    /// Calls `function` instead (its captures are the caller's business).
    static CallFunc* create(std::function<void()> function);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(Ref* target, SelCallFunc selector);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(std::function<void()> function);
    CallFunc* clone() const override;
    void update(float t) override;

protected:
    RefPtr<Ref> callee_;
    SelCallFunc selector_ = nullptr;
    std::function<void()> function_;
};

} // namespace zen
