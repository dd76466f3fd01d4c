#pragma once
// Runs the actions of every node, once per frame.

#include "engine/base/Ref.h"

#include <cstddef>
#include <vector>

namespace zen {

class Action;
class Node;

/// Holds running actions (retained) with their target nodes (not retained between frames; a node
/// removes its actions when it dies). Each update steps every action of every unpaused target once;
/// an action that is done is stopped and released in the same update. Actions added during an
/// update start stepping on the next one. An action may stop itself, other actions, or remove its
/// own node while it runs.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    /// Starts `action` on `target` and retains it. `paused` pauses the whole target. An action
    /// that is already running is refused (logged).
    void addAction(Action* action, Node* target, bool paused);
    /// Stops and drops `action`.
    void removeAction(Action* action);
    /// Stops and drops the first action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    /// Stops and drops every action of `target`.
    void removeAllActionsFromTarget(Node* target);
    /// Stops and drops every action.
    void removeAllActions();
    /// The first running action of `target` with `tag`, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    /// Number of actions running on `target`.
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    /// Number of actions running on all targets.
    std::size_t numberOfRunningActions() const;

    /// Pauses the actions of `target`, present and future, until resumeTarget.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every action by `dt` seconds (scheduled by the director as the first update).
    void update(float dt);

private:
    struct Entry {
        Action* action; // retained
        Node* target;
        bool paused;
        bool dead;
    };

    void retire(std::size_t index);
    void sweep();

    std::vector<Entry> entries_;
    std::vector<Action*> releasing_;
    std::vector<Node*> pausedTargets_;
    int updating_ = 0;
    bool needsSweep_ = false;
};

} // namespace zen
