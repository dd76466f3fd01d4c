/*
 * Counts owners inside the object, which deletes itself when the last one releases it.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>

namespace zen {

Ref::~Ref() = default;

void Ref::retain()
{
    assert(refCount_ > 0 && "retain on a released object");
    ++refCount_;
}

void Ref::release()
{
    assert(refCount_ > 0 && "release on a released object");
    if (--refCount_ == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    // No retain here: the pool takes over the caller's reference.
    AutoreleasePool::instance().addObject(this);
    return this;
}

} // namespace zen
