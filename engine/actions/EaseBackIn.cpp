/*
 * Bends progress with easing::backIn, which dips below 0 (about -0.088 at 0.5); clone copies the
 * inner action too.
 */
#include "engine/actions/EaseBackIn.h"

#include "engine/actions/Easing.h"

namespace zen {

EaseBackIn* EaseBackIn::create(ActionInterval* action)
{
    return createObject<EaseBackIn>(action);
}

EaseBackIn* EaseBackIn::clone() const
{
    return create(inner_->clone());
}

float EaseBackIn::ease(float t) const
{
    return easing::backIn(t);
}

} // namespace zen
