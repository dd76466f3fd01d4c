#pragma once
// Calls a member function with the acting node.

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"

namespace zen {

/// Calls `(target->*selector)(node)` once, `node` being the node running the action. The target
/// is retained until the action is destroyed.
class CallFuncN : public ActionInstant {
public:
    /// Autoreleased; null without a target or selector.
    static CallFuncN* create(Ref* target, SelCallFuncN selector);
    template <class T>
    static CallFuncN* create(T* target, void (T::*m)(Node*))
    {
        return create(target, toSelCallFuncN(m));
    }
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(Ref* target, SelCallFuncN selector);
    CallFuncN* clone() const override;
    void update(float t) override;

protected:
    RefPtr<Ref> callee_;
    SelCallFuncN selector_ = nullptr;
};

} // namespace zen
