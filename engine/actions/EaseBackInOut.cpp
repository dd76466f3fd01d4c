/*
 * Bends progress with easing::backInOut, which leaves the 0 to 1 range near both ends; clone
 * copies the inner action too.
 */
#include "engine/actions/EaseBackInOut.h"

#include "engine/actions/Easing.h"

namespace zen {

EaseBackInOut* EaseBackInOut::create(ActionInterval* action)
{
    return createObject<EaseBackInOut>(action);
}

EaseBackInOut* EaseBackInOut::clone() const
{
    return create(inner_->clone());
}

float EaseBackInOut::ease(float t) const
{
    return easing::backInOut(t);
}

} // namespace zen
