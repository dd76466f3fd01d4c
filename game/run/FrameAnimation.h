#pragma once
// Frame animations built from sprite frames named by a counting pattern.

#include <string>

namespace zen {
class Animation;
}

/// An autoreleased animation of the cached frames named by the printf `pattern` with 1, 2, 3 …
/// until a name is missing, `delay` seconds per frame; null when not even frame 1 exists.
zen::Animation* createFrameAnimation(const std::string& pattern, float delay);
