/*
 * Turns the target's visibility on at update, ignoring the progress value and doing nothing
 * without a target.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace zen {

Show* Show::create()
{
    return createObject<Show>();
}

Show* Show::clone() const
{
    return create();
}

void Show::update(float)
{
    if (target_)
        target_->setVisible(true);
}

} // namespace zen
