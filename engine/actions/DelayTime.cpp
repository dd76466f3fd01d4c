/*
 * Fills time without touching its target: only the duration given to init matters, since update
 * has no work to do.
 */
#include "engine/actions/DelayTime.h"

namespace zen {

DelayTime* DelayTime::create(float duration)
{
    return createObject<DelayTime>(duration);
}

bool DelayTime::init(float duration)
{
    return ActionInterval::initWithDuration(duration);
}

DelayTime* DelayTime::clone() const
{
    return create(duration_);
}

void DelayTime::update(float)
{
}

} // namespace zen
