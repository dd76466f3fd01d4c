/*
 * Probes the sprite frame cache with names numbered from 1 and collects the hits, so a gap in the
 * numbering ends the animation.
 */
#include "game/run/FrameAnimation.h"

#include <cstdio>

#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"

zen::Animation* createFrameAnimation(const std::string& pattern, float delay)
{
    zen::SpriteFrameCache& cache = zen::SpriteFrameCache::instance();
    zen::Animation* animation = nullptr;
    char name[256];
    for (int i = 1;; ++i) {
        const int n = std::snprintf(name, sizeof name, pattern.c_str(), i);
        // snprintf returns the full length even when it cuts the name, so n >= 256 means
        // truncation.
        if (n <= 0 || n >= static_cast<int>(sizeof name) || !cache.hasFrame(name)) {
            break;
        }
        if (!animation) {
            animation = zen::Animation::create(delay);
        }
        animation->addSpriteFrame(cache.getSpriteFrame(name));
    }
    return animation;
}
