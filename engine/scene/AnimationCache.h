#pragma once
// Frame animations by name.

#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace zen {

/// The process-wide cache of named animations (it holds one reference of each).
class AnimationCache {
public:
    /// The process-wide cache.
    static AnimationCache& instance();

    /// Enters `animation` under `name`, replacing any animation of that name; null is ignored.
    void addAnimation(Animation* animation, const std::string& name);
    /// The animation called `name`, or null (logged).
    Animation* getAnimation(const std::string& name) const;
    /// True when an animation called `name` exists.
    bool hasAnimation(const std::string& name) const { return animations_.count(name) != 0; }
    /// Removes the animation called `name`.
    void removeAnimation(const std::string& name);
    /// Removes every animation.
    void removeAll();
    /// Number of animations.
    std::size_t size() const { return animations_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

} // namespace zen
