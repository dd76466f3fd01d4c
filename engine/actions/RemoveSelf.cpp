/*
 * Detaches the target from its parent as soon as update runs, whatever the progress value; clones
 * keep the cleanup choice, and a missing target is ignored.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace zen {

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return createObject<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup)
{
    cleanup_ = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(cleanup_);
}

void RemoveSelf::update(float)
{
    if (target_)
        target_->removeFromParentAndCleanup(cleanup_);
}

} // namespace zen
