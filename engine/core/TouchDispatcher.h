#pragma once
// Hands touches to delegates in priority order, with claiming and swallowing.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace zen {

class Touch;
class TouchDelegate;

/// Sees every touch handed to a dispatcher before it is dispatched (an input recorder).
class TouchObserver {
public:
    virtual ~TouchObserver() = default;
    /// Phases of a touch as the host reports them.
    enum Phase : int { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };
    /// Finger `id` reported `phase` at `point` (design units); may round `point` in place.
    virtual void onTouchInput(Phase phase, int id, Vec2& point) = 0;
};

/// Dispatches touches to targeted delegates.
///
/// Order: smaller priority first (INT_MIN is the most urgent); among equal priorities the delegate
/// registered last goes first (a pop-up opened over another takes the touch). A delegate that returns true from onTouchBegan claims that
/// touch: it alone (with other claimers) receives its moves and its end or cancel. A swallowing
/// delegate that claims a touch hides it from every delegate after it. Delegates added or removed
/// while a touch is being dispatched take effect when that dispatch is over (a removed delegate is
/// not called again even during it). Delegates are not retained while registered — remove them
/// before they die — but a delegate that is also a Ref is retained while it is being called.
class TouchDispatcher : public Ref {
public:
    TouchDispatcher();
    ~TouchDispatcher() override;

    /// Registers `delegate` at `priority`; `swallows` hides claimed touches from later delegates.
    /// A delegate is registered at most once (a second call is ignored).
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows);
    /// Unregisters `delegate` and forgets its claims.
    void removeDelegate(TouchDelegate* delegate);
    /// Unregisters every delegate and forgets every touch.
    void removeAllDelegates();
    /// Moves `delegate` to `priority` (keeps its claims).
    void setPriority(TouchDelegate* delegate, int priority);
    /// True when `delegate` is registered (including pending additions).
    bool isRegistered(const TouchDelegate* delegate) const;
    /// Priority of `delegate`, or 0 when it is not registered.
    int getPriority(const TouchDelegate* delegate) const;

    /// While false (during scene transitions) touches are dropped.
    void setDispatchEvents(bool on) { dispatchEvents_ = on; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // ---- host entry points (design units) ------------------------------------------
    /// A finger `id` went down at `point`.
    void touchBegan(int id, const Vec2& point);
    /// Finger `id` moved to `point`.
    void touchMoved(int id, const Vec2& point);
    /// Finger `id` went up at `point`.
    void touchEnded(int id, const Vec2& point);
    /// The system took finger `id` away.
    void touchCancelled(int id, const Vec2& point);

    /// Number of touches in progress.
    std::size_t activeTouchCount() const { return touches_.size(); }

    /// Installs the observer that sees every host touch first (null: none). Not owned.
    void setObserver(TouchObserver* observer) { observer_ = observer; }
    /// The observer, or null.
    TouchObserver* getObserver() const { return observer_; }

private:
    enum class Phase { Moved, Ended, Cancelled };
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        unsigned order;
        bool dead = false;
        std::vector<int> claimed; // ids of the touches it claimed
    };

    Handler* find(const TouchDelegate* delegate);
    const Handler* find(const TouchDelegate* delegate) const;
    void insertSorted(Handler&& h);
    void dispatchFollowUp(int id, const Vec2& point, Phase phase);
    void call(std::size_t handlerIndex, Touch* touch, int phase, bool* claimedOut);
    void endDispatch();
    Touch* findTouch(int id) const;
    void forgetTouch(int id);

    TouchObserver* observer_ = nullptr;
    std::vector<Handler> handlers_;
    std::vector<Handler> pending_;
    std::vector<RefPtr<Touch>> touches_;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
    bool needsSweep_ = false;
    bool needsResort_ = false;
    bool dispatchEvents_ = true;
};

} // namespace zen
