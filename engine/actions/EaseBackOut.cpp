/*
 * Bends progress with easing::backOut, which rises above 1 (about 1.088 at 0.5); clone copies the
 * inner action too.
 */
#include "engine/actions/EaseBackOut.h"

#include "engine/actions/Easing.h"

namespace zen {

EaseBackOut* EaseBackOut::create(ActionInterval* action)
{
    return createObject<EaseBackOut>(action);
}

EaseBackOut* EaseBackOut::clone() const
{
    return create(inner_->clone());
}

float EaseBackOut::ease(float t) const
{
    return easing::backOut(t);
}

} // namespace zen
