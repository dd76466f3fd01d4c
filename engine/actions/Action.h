#pragma once
// The base of every action: something that changes a node over time, driven by the ActionManager.
//
// Writing a new action (frame animations, progress bars ... ):
// - Timed actions derive from ActionInterval. Give them a static `create` that calls
//   `initWithDuration(d)` and autoreleases, implement `clone()` (an autoreleased, unstarted copy),
//   and `update(float t)`: t is the progress, 0 at the start and exactly 1.0 once at the end
//   (eased wrappers may pass values outside [0, 1]). Override `startWithTarget` to capture the
//   starting state (call the base first) and `stop` to undo side effects (call the base last).
// - One-shot actions derive from ActionInstant and do their work in `update` (called once).
// - `getTarget()` is the node being changed; it is null outside start..stop.

#include "engine/base/Ref.h"

namespace zen {

class Node;

/// An action: started on a target node, stepped once per frame until done, then stopped.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    ~Action() override;

    /// An autoreleased copy of this action, not started.
    virtual Action* clone() const = 0;
    /// Binds the action to `target` and resets its progress.
    virtual void startWithTarget(Node* target);
    /// Unbinds the action from its target (when it finishes or is stopped).
    virtual void stop();
    /// True once the action has nothing left to do.
    virtual bool isDone() const;
    /// Advances the action by `dt` seconds; the action manager calls it once per frame.
    virtual void step(float dt);
    /// Applies progress `t` (0 at the start, 1 at the end).
    virtual void update(float t);

    /// The node being changed, or null when not running.
    Node* getTarget() const { return target_; }
    /// The node the action was last started on (kept after stop).
    Node* getOriginalTarget() const { return originalTarget_; }
    /// True between startWithTarget and stop.
    bool isRunning() const { return target_ != nullptr; }
    /// The tag set by the game (kInvalidTag by default), for stopActionByTag.
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

} // namespace zen
