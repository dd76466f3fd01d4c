/*
 * Writes the stored number to the target as its tag on update, whatever the progress value;
 * without a target nothing happens.
 */
#include "engine/actions/SetTag.h"

#include "engine/scene/Node.h"

namespace zen {

SetTag* SetTag::create(int tag)
{
    return createObject<SetTag>(tag);
}

bool SetTag::init(int tag)
{
    nodeTag_ = tag;
    return true;
}

SetTag* SetTag::clone() const
{
    return create(nodeTag_);
}

void SetTag::update(float)
{
    if (target_)
        target_->setTag(nodeTag_);
}

} // namespace zen
