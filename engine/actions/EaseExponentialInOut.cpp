/*
 * Bends progress with easing::exponentialInOut, so a quarter of the time covers only about 1.6% of
 * the way; clone copies the inner action too.
 */
#include "engine/actions/EaseExponentialInOut.h"

#include "engine/actions/Easing.h"

namespace zen {

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action)
{
    return createObject<EaseExponentialInOut>(action);
}

EaseExponentialInOut* EaseExponentialInOut::clone() const
{
    return create(inner_->clone());
}

float EaseExponentialInOut::ease(float t) const
{
    return easing::exponentialInOut(t);
}

} // namespace zen
