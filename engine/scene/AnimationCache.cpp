/*
 * Keeps animations alive under their names by holding a RefPtr to each. getAnimation() returns a
 * plain pointer without adding a reference, so a caller that must outlast the entry's removal or
 * replacement has to retain it.
 */
#include "engine/scene/AnimationCache.h"

#include "engine/base/Log.h"

namespace zen {

AnimationCache& AnimationCache::instance()
{
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    if (animation)
        animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const
{
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        log("There is no animation %s.", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name)
{
    animations_.erase(name);
}

void AnimationCache::removeAll()
{
    animations_.clear();
}

} // namespace zen
