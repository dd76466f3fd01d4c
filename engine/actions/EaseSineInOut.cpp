/*
 * Bends progress with easing::sineInOut, which gives about 0.15 at a quarter of the time; clone
 * copies the inner action too.
 */
#include "engine/actions/EaseSineInOut.h"

#include "engine/actions/Easing.h"

namespace zen {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action)
{
    return createObject<EaseSineInOut>(action);
}

EaseSineInOut* EaseSineInOut::clone() const
{
    return create(inner_->clone());
}

float EaseSineInOut::ease(float t) const
{
    return easing::sineInOut(t);
}

} // namespace zen
