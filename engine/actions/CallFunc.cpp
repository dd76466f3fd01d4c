/*
 * Holds either a target with a selector or a function object, depending on which init ran, and
 * calls it from update.
 */
#include "engine/actions/CallFunc.h"

#include "engine/base/Log.h"

namespace zen {

CallFunc* CallFunc::create(Ref* target, SelCallFunc selector)
{
    return createObject<CallFunc>(target, selector);
}

CallFunc* CallFunc::create(std::function<void()> function)
{
    return createObject<CallFunc>(std::move(function));
}

bool CallFunc::init(Ref* target, SelCallFunc selector)
{
    if (!target || !selector) {
        log("A call-back action needs a target and a selector.");
        return false;
    }
    callee_ = target;
    selector_ = selector;
    return true;
}

bool CallFunc::init(std::function<void()> function)
{
    if (!function) {
        log("A call-back action needs a function.");
        return false;
    }
    function_ = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const
{
    // Whichever form is set decides the copy: a function is copied with its captures, while a
    // selector copy shares the same callee.
    return function_ ? create(function_) : create(callee_.get(), selector_);
}

void CallFunc::update(float)
{
    // The function form has no callee, so it must return before the selector call below.
    if (function_) {
        function_();
        return;
    }
    RefPtr<Ref> callee = callee_; // alive through the call even if the action goes away
    (callee.get()->*selector_)();
}

} // namespace zen
