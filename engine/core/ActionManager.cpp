#include "engine/core/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace zen {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        log("Cannot run an action without an action or a target.");
        return;
    }
    if (action->isRunning()) {
        log("The action is already running; run a clone of it instead.");
        return;
    }
    if (paused)
        pauseTarget(target);
    action->retain();
    // Appending is safe during an update: the update walks the entries it started with by index.
    entries_.push_back(Entry{action, target, isTargetPaused(target), false});
    action->startWithTarget(target);
}

void ActionManager::retire(std::size_t i)
{
    Entry& e = entries_[i];
    if (e.dead)
        return;
    e.dead = true;
    needsSweep_ = true;
    Action* a = e.action;
    if (a->isRunning())
        a->stop();
    // The release waits for the sweep: the action may be on the call stack right now, and its
    // release may destroy nodes that remove further actions.
}

void ActionManager::removeAction(Action* action)
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].dead && entries_[i].action == action) {
            retire(i);
            break;
        }
    if (updating_ == 0)
        sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            retire(i);
            break;
        }
    }
    if (updating_ == 0)
        sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    // Stopping an action can run game code (none of ours does), so walk by index.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].dead && entries_[i].target == target)
            retire(i);
    auto it = std::find(pausedTargets_.begin(), pausedTargets_.end(), target);
    if (it != pausedTargets_.end())
        pausedTargets_.erase(it);
    if (updating_ == 0)
        sweep();
}

void ActionManager::removeAllActions()
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        retire(i);
    pausedTargets_.clear();
    if (updating_ == 0)
        sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const Entry& e : entries_)
        if (!e.dead && e.target == target && e.action->getTag() == tag)
            return e.action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const
{
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.dead && e.target == target; }));
}

std::size_t ActionManager::numberOfRunningActions() const
{
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void ActionManager::pauseTarget(Node* target)
{
    if (!target)
        return;
    if (!isTargetPaused(target))
        pausedTargets_.push_back(target);
    for (Entry& e : entries_)
        if (e.target == target)
            e.paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    auto it = std::find(pausedTargets_.begin(), pausedTargets_.end(), target);
    if (it != pausedTargets_.end())
        pausedTargets_.erase(it);
    for (Entry& e : entries_)
        if (e.target == target)
            e.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void ActionManager::update(float dt)
{
    ++updating_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copy out: the vector may grow (and move) while the action runs.
        Entry e = entries_[i];
        if (e.dead || e.paused)
            continue;
        // Keep both alive through the step: the action may remove its own node.
        e.target->retain();
        e.action->retain();
        e.action->step(dt);
        if (!entries_[i].dead && e.action->isDone())
            retire(i);
        e.action->release();
        e.target->release();
    }
    --updating_;
    if (updating_ == 0)
        sweep();
}

void ActionManager::sweep()
{
    if (!needsSweep_)
        return;
    needsSweep_ = false;
    std::size_t w = 0;
    const std::size_t n = entries_.size();
    for (std::size_t r = 0; r < n; ++r) {
        if (entries_[r].dead) {
            releasing_.push_back(entries_[r].action);
            continue;
        }
        entries_[w++] = entries_[r];
    }
    entries_.resize(w);
    // Releases last, from a list of their own: a destructor that runs here may remove more actions
    // (which lands in this same list and is handled by this loop).
    while (!releasing_.empty()) {
        Action* a = releasing_.back();
        releasing_.pop_back();
        a->release();
    }
}

} // namespace zen
