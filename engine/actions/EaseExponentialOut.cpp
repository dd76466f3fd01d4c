/*
 * Bends progress with easing::exponentialOut, so half the time already covers about 97% of the
 * way; clone copies the inner action too.
 */
#include "engine/actions/EaseExponentialOut.h"

#include "engine/actions/Easing.h"

namespace zen {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action)
{
    return createObject<EaseExponentialOut>(action);
}

EaseExponentialOut* EaseExponentialOut::clone() const
{
    return create(inner_->clone());
}

float EaseExponentialOut::ease(float t) const
{
    return easing::exponentialOut(t);
}

} // namespace zen
