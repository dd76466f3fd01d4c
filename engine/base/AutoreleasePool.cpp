#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace zen {

AutoreleasePool& AutoreleasePool::instance()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* obj)
{
    objects_.push_back(obj);
}

void AutoreleasePool::drain()
{
    // Swap into a second buffer that keeps its capacity, so draining allocates nothing
    // in steady state and releases that autorelease again land in the next frame.
    draining_.swap(objects_);
    for (Ref* obj : draining_)
        obj->release();
    draining_.clear();
}

bool AutoreleasePool::contains(const Ref* obj) const
{
    return std::find(objects_.begin(), objects_.end(), obj) != objects_.end();
}

} // namespace zen
