/*
 * Bends progress with easing::elasticOut and the stored period; with 0.3, progress 0.15 gives
 * about 1.35. A period of 0 or less jumps straight to 1 after the start.
 */
#include "engine/actions/EaseElasticOut.h"

#include "engine/actions/Easing.h"

namespace zen {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period)
{
    return createObject<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period)
{
    period_ = period;
    return initWithAction(action);
}

EaseElasticOut* EaseElasticOut::clone() const
{
    return create(inner_->clone(), period_);
}

float EaseElasticOut::ease(float t) const
{
    return easing::elasticOut(t, period_);
}

} // namespace zen
