#pragma once
// The clock of a skeletal animation: which movement plays, how far it is, and its end.

#include "engine/base/Ref.h"
#include "engine/scene/SkeletonData.h"

#include <memory>
#include <string>

namespace zen {

class Node;

/// Plays the movements of one armature. Time is counted in the file's frames (fps of the file);
/// the owning SkeletonNode advances it every frame and poses its bones from it.
class SkeletonPlayer : public Ref {
public:
    /// A player over `data` (kept alive by the player); null when `data` is null.
    static SkeletonPlayer* create(std::shared_ptr<const SkeletonData> data);
    bool init(std::shared_ptr<const SkeletonData> data);

    /// Starts the movement `name` from its first frame; false (logged) when there is none.
    bool play(const std::string& name);
    /// Starts movement `index` (0-based) from its first frame; false (logged) when out of range.
    bool playWithIndex(int index);
    /// Stops the movement where it is; nothing plays until the next play.
    void stop();
    /// Freezes time; the pose stays.
    void pause();
    /// Lets time run again after pause.
    void resume();
    /// True while paused.
    bool isPaused() const { return paused_; }
    /// True while a movement runs: started, not finished, not stopped, not paused.
    bool isPlaying() const { return movement_ >= 0 && !complete_ && !stopped_ && !paused_; }
    /// True once a non-looping movement has reached its last frame.
    bool isComplete() const { return complete_; }

    /// Index of the current movement, −1 before the first play.
    int getCurrentMovementIndex() const { return movement_; }
    /// Name of the current movement ("" before the first play).
    const std::string& getCurrentMovementName() const;
    /// Number of movements in the file.
    int getMovementCount() const { return static_cast<int>(data_->movements.size()); }
    /// Whole frames since the start of the movement (of the current loop for looping movements).
    int getCurrentFrameIndex() const { return static_cast<int>(frame_); }
    /// Frames since the start of the movement, with the fraction.
    float getCurrentFrame() const { return frame_; }
    /// How much of the movement has played, 0 at the start to 1 at the end (looping: of this loop).
    float getProgress() const;

    /// Multiplies the speed of time (1 = the file's fps).
    void setSpeedScale(float scale) { speedScale_ = scale; }
    float getSpeedScale() const { return speedScale_; }

    /// Calls `(target->*selector)(owner)` once each time a non-looping movement ends.
    /// The target is not retained; clear the callback (null target) before the target dies.
    void setCompletionCallback(Ref* target, SelCallFuncN selector);
    template <class T>
    void setCompletionCallback(T* target, void (T::*m)(Node*))
    {
        setCompletionCallback(target, toSelCallFuncN(m));
    }

    /// Advances time by `dt` seconds; true when a non-looping movement ended during this call.
    bool advance(float dt);
    /// Calls the completion callback with `owner` as sender (the node calls it once its bones
    /// show the last frame).
    void notifyComplete(Node* owner);

    /// The file being played.
    const SkeletonData& getData() const { return *data_; }
    /// The current movement, or null before the first play.
    const SkeletonMovement* currentMovement() const;

private:
    std::shared_ptr<const SkeletonData> data_;
    int movement_ = -1;
    float frame_ = 0.f;
    float speedScale_ = 1.f;
    bool paused_ = false;
    bool complete_ = false;
    bool stopped_ = false;
    Ref* target_ = nullptr;
    SelCallFuncN selector_ = nullptr;
};

} // namespace zen
