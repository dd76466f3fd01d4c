#pragma once
// Calls a member function with an object.

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"

namespace zen {

/// Calls `(target->*selector)(object)` once. Target and object are retained until the action is
/// destroyed; the object may be null.
class CallFuncO : public ActionInstant {
public:
    /// Autoreleased; null without a target or selector.
    static CallFuncO* create(Ref* target, SelCallFuncO selector, Ref* object);
    template <class T>
    static CallFuncO* create(T* target, void (T::*m)(Ref*), Ref* object)
    {
        return create(target, toSelCallFuncO(m), object);
    }
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(Ref* target, SelCallFuncO selector, Ref* object);
    CallFuncO* clone() const override;
    void update(float t) override;
    /// The object passed to the call.
    Ref* getObject() const { return object_.get(); }

protected:
    RefPtr<Ref> callee_;
    SelCallFuncO selector_ = nullptr;
    RefPtr<Ref> object_;
};

} // namespace zen
