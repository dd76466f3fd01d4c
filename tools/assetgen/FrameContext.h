#pragma once
// Which frame of an animation is being drawn; recipes read per-frame values through it.

namespace assetgen {

struct FrameContext {
    int index = 0; ///< frame number, 0-based
    int count = 1; ///< frames in the animation
    /// Progress of a one-shot animation: 0 on the first frame, 1 on the last.
    double t() const { return count > 1 ? double(index) / double(count - 1) : 0.0; }
    /// Position in a looping animation: index / count, so the last frame leads back to the first.
    double phase() const { return double(index) / double(count); }
};

} // namespace assetgen
