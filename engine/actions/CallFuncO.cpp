/*
 * Stores a callee, a selector and an object to pass as the argument; clones share all three.
 */
#include "engine/actions/CallFuncO.h"

#include "engine/base/Log.h"

namespace zen {

CallFuncO* CallFuncO::create(Ref* target, SelCallFuncO selector, Ref* object)
{
    return createObject<CallFuncO>(target, selector, object);
}

bool CallFuncO::init(Ref* target, SelCallFuncO selector, Ref* object)
{
    if (!target || !selector) {
        log("A call-back action needs a target and a selector.");
        return false;
    }
    callee_ = target;
    selector_ = selector;
    // Unlike the target, the object may be null, and the callee then receives null.
    object_ = object;
    return true;
}

CallFuncO* CallFuncO::clone() const
{
    return create(callee_.get(), selector_, object_.get());
}

void CallFuncO::update(float)
{
    // Local references keep callee and argument alive if the call destroys this action.
    RefPtr<Ref> callee = callee_;
    RefPtr<Ref> object = object_;
    (callee.get()->*selector_)(object.get());
}

} // namespace zen
