#include "engine/actions/ActionInstant.h"

namespace zen {

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float)
{
    // Marked done before the work so that an instant action that stops or removes its own node
    // is already finished when the manager looks at it again.
    done_ = true;
    update(1.f);
}

} // namespace zen
