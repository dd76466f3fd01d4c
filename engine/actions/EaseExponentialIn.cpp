/*
 * Bends progress with easing::exponentialIn, so half the time covers only about 3% of the way;
 * clone copies the inner action too.
 */
#include "engine/actions/EaseExponentialIn.h"

#include "engine/actions/Easing.h"

namespace zen {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action)
{
    return createObject<EaseExponentialIn>(action);
}

EaseExponentialIn* EaseExponentialIn::clone() const
{
    return create(inner_->clone());
}

float EaseExponentialIn::ease(float t) const
{
    return easing::exponentialIn(t);
}

} // namespace zen
