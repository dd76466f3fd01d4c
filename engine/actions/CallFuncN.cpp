/*
 * Stores a callee and selector, and hands the callee the node the action is bound to when update
 * runs.
 */
#include "engine/actions/CallFuncN.h"

#include "engine/base/Log.h"

namespace zen {

CallFuncN* CallFuncN::create(Ref* target, SelCallFuncN selector)
{
    return createObject<CallFuncN>(target, selector);
}

bool CallFuncN::init(Ref* target, SelCallFuncN selector)
{
    if (!target || !selector) {
        log("A call-back action needs a target and a selector.");
        return false;
    }
    callee_ = target;
    selector_ = selector;
    return true;
}

CallFuncN* CallFuncN::clone() const
{
    return create(callee_.get(), selector_);
}

void CallFuncN::update(float)
{
    // This extra reference keeps the callee alive if the call releases the action.
    RefPtr<Ref> callee = callee_;
    (callee.get()->*selector_)(target_);
}

} // namespace zen
