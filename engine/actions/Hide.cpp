/*
 * Turns the target's visibility off whatever the progress value, and does nothing without a
 * target.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace zen {

Hide* Hide::create()
{
    return createObject<Hide>();
}

Hide* Hide::clone() const
{
    return create();
}

void Hide::update(float)
{
    if (target_)
        target_->setVisible(false);
}

} // namespace zen
