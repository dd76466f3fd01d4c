/*
 * Bends progress with easing::sineIn, which gives about 0.29 at half time; clone copies the inner
 * action too.
 */
#include "engine/actions/EaseSineIn.h"

#include "engine/actions/Easing.h"

namespace zen {

EaseSineIn* EaseSineIn::create(ActionInterval* action)
{
    return createObject<EaseSineIn>(action);
}

EaseSineIn* EaseSineIn::clone() const
{
    return create(inner_->clone());
}

float EaseSineIn::ease(float t) const
{
    return easing::sineIn(t);
}

} // namespace zen
