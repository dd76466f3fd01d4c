#pragma once
// A frame animation: sprite frames shown one after another, each for some time units.

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

#include <string>
#include <vector>

namespace zen {

/// One frame of an animation and how many delay units it stays.
struct AnimationFrame {
    RefPtr<SpriteFrame> frame; ///< the picture
    float delayUnits = 1.f;    ///< how long it shows, in units of the animation's delay per unit
};

/// Frames with a delay per unit (seconds) and a loop count. One loop lasts the sum of the
/// frames' units × the delay per unit.
class Animation : public Ref {
public:
    /// An empty animation (add frames later); `delayPerUnit` in seconds.
    static Animation* create(float delayPerUnit = 0.f, unsigned loops = 1);
    /// An animation of `frames`, each one unit long; null entries are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    /// Appends `frame` lasting `delayUnits` units; null is ignored.
    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.f);
    /// Appends the whole picture file `name` as a frame; false (logged) when unreadable.
    bool addSpriteFrameWithFileName(const std::string& name);
    /// The frames in order.
    const std::vector<AnimationFrame>& getFrames() const { return frames_; }
    /// Seconds per delay unit.
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    /// Number of times the frames play (at least 1).
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    /// When true, the sprite gets its original frame back once the animation stops.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    /// Sum of the frames' delay units.
    float getTotalDelayUnits() const;
    /// Seconds of one loop (total units × delay per unit).
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    /// An autoreleased copy sharing the frames.
    Animation* clone() const;

private:
    Animation() = default;

    std::vector<AnimationFrame> frames_;
    float delayPerUnit_ = 0.f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

} // namespace zen
