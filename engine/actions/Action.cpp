/*
 * Tracks the bound node and leaves timing and work to subclasses.
 */
#include "engine/actions/Action.h"

namespace zen {

Action::~Action() = default;

void Action::startWithTarget(Node* target)
{
    target_ = target;
    originalTarget_ = target;
}

void Action::stop()
{
    // Null also makes isRunning() false.
    target_ = nullptr;
}

bool Action::isDone() const
{
    return true;
}

void Action::step(float)
{
}

void Action::update(float)
{
}

} // namespace zen
