#pragma once
// Small pieces shared by the QA bots: flag parsing and the after-frame hook.

#include <cstdlib>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "game/run/CObjectManager.h"

namespace autopilot {

/// Reads a whole decimal integer; false (and `out` untouched) for anything else.
inline bool parseLong(const std::string& text, long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0')
        return false;
    out = value;
    return true;
}

/// The one installed instance of a QA tool (a bot, the menu walker, the texture report), kept
/// alive while installed. `Tool` has start() and stop().
template <class Tool>
class InstalledTool {
public:
    /// The installed tool, or null.
    static Tool* get() { return slot().get(); }
    /// Stops the installed tool, if any, and lets it go.
    static void clear()
    {
        if (Tool* tool = slot().get())
            tool->stop();
        slot() = nullptr;
    }
    /// Keeps `tool` as the installed one and starts it; false when it is null (it could not be made).
    static bool install(Tool* tool)
    {
        if (!tool)
            return false;
        slot() = tool;
        tool->start();
        return true;
    }

private:
    static zen::RefPtr<Tool>& slot()
    {
        static zen::RefPtr<Tool> tool;
        return tool;
    }
};

/// Runs a bot's after-frame half: the scheduler keeps one update per target, and a bot needs
/// one before the game layer's update and one after it.
template <class Owner>
class AfterFrameHook : public zen::Ref {
public:
    explicit AfterFrameHook(Owner* owner) : m_pOwner(owner) {}
    /// Scheduled every frame after the game layer.
    void tick(float dt)
    {
        if (m_pOwner)
            m_pOwner->afterFrame(dt);
    }
    Owner* m_pOwner; ///< the owner unschedules this hook before it dies
};

/// Schedules a bot's two halves around the game layer's update: `before` on the owner at
/// `beforePriority`, the owner's afterFrame through a hook at `afterPriority`. Returns the hook.
template <class Owner>
zen::RefPtr<zen::Ref> scheduleAroundFrame(Owner* owner, zen::SelSchedule before, int beforePriority, int afterPriority)
{
    auto* hook = new AfterFrameHook<Owner>(owner);
    zen::RefPtr<zen::Ref> kept = hook;
    hook->release();
    zen::Scheduler* scheduler = zen::Director::getInstance()->getScheduler();
    scheduler->scheduleUpdate(owner, before, beforePriority, false);
    scheduler->scheduleUpdate(hook, zen::toSelSchedule(&AfterFrameHook<Owner>::tick), afterPriority, false);
    return kept;
}

/// Undoes scheduleAroundFrame: both halves stop and the hook forgets its owner.
template <class Owner>
void unscheduleAroundFrame(Owner* owner, zen::RefPtr<zen::Ref>& hook)
{
    zen::Scheduler* scheduler = zen::Director::getInstance()->getScheduler();
    scheduler->unscheduleUpdate(owner);
    if (hook) {
        static_cast<AfterFrameHook<Owner>*>(hook.get())->m_pOwner = nullptr;
        scheduler->unscheduleUpdate(hook.get());
        hook = nullptr;
    }
}

/// The run being played: the object manager while it has a game layer and a hero, else null.
inline CObjectManager* runInProgress()
{
    if (!CObjectManager::hasSharedManager())
        return nullptr;
    CObjectManager* manager = CObjectManager::sharedManager();
    if (!manager->getGameLayer() || !manager->getPlayer())
        return nullptr;
    return manager;
}

} // namespace autopilot
