/*
 * Bends progress with easing::sineOut, which gives about 0.71 at half time; clone copies the inner
 * action too.
 */
#include "engine/actions/EaseSineOut.h"

#include "engine/actions/Easing.h"

namespace zen {

EaseSineOut* EaseSineOut::create(ActionInterval* action)
{
    return createObject<EaseSineOut>(action);
}

EaseSineOut* EaseSineOut::clone() const
{
    return create(inner_->clone());
}

float EaseSineOut::ease(float t) const
{
    return easing::sineOut(t);
}

} // namespace zen
