/*
 * Routes each finger from the host to the delegates that want it. A began touch is offered down
 * the sorted handlers_ list and the ids claimed are stored per handler; moves, ends and cancels
 * then go through dispatchFollowUp to those claimers alone. While dispatching_ is above zero
 * handlers_ is neither resized nor reordered, because the loops hold indexes into it: additions
 * wait in pending_, removals only set dead, and endDispatch applies them once the outermost
 * dispatch is over.
 */
#include "engine/core/TouchDispatcher.h"

#include "engine/core/Touch.h"
#include "engine/core/TouchDelegate.h"

#include <algorithm>

namespace zen {

namespace {
enum CallPhase { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3 };

// Among equal priorities the newest registration goes first: a pop-up opened over another
// pop-up (both at the most urgent priority) must get the touch, as the one drawn on top.
bool before(int pa, unsigned oa, int pb, unsigned ob)
{
    // With priorities 0 and 5 the 0 goes first; with equal priorities and orders 3 and 4 the 4
    // goes first.
    return pa != pb ? pa < pb : oa > ob;
}
} // namespace

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

// ---- registration --------------------------------------------------------------------

TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* delegate)
{
    // Dead entries are skipped, so a delegate removed during a dispatch counts as unregistered at
    // once and can be added again before the sweep.
    for (Handler& h : handlers_)
        if (!h.dead && h.delegate == delegate)
            return &h;
    for (Handler& h : pending_)
        if (!h.dead && h.delegate == delegate)
            return &h;
    return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* delegate) const
{
    return const_cast<TouchDispatcher*>(this)->find(delegate);
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const
{
    return find(delegate) != nullptr;
}

int TouchDispatcher::getPriority(const TouchDelegate* delegate) const
{
    const Handler* h = find(delegate);
    return h ? h->priority : 0;
}

void TouchDispatcher::insertSorted(Handler&& h)
{
    // Stops at the first handler that the new one must precede, or at the end. With priorities 0,
    // 0, 5 in the list, a new registration at 0 lands in front of both zeros.
    auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                            [&](const Handler& o) { return before(h.priority, h.order, o.priority, o.order); });
    handlers_.insert(pos, std::move(h));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows)
{
    if (!delegate || find(delegate))
        return;
    Handler h{delegate, priority, swallows, nextOrder_++, false, {}};
    if (dispatching_ > 0)
        pending_.push_back(std::move(h));
    else
        insertSorted(std::move(h));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate)
{
    // A delegate added and removed within one dispatch is still in pending_; endDispatch drops it
    // there without inserting it.
    for (Handler& h : pending_)
        if (h.delegate == delegate)
            h.dead = true;
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].dead || handlers_[i].delegate != delegate)
            continue;
        // Erasing here would shift the entries that a running loop reaches by index, and could
        // destroy the Handler it is working on.
        if (dispatching_ > 0) {
            handlers_[i].dead = true;
            needsSweep_ = true;
        } else {
            handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // One live entry at most can match, since addTargetedDelegate refuses a delegate that find
        // already knows.
        break;
    }
}

void TouchDispatcher::removeAllDelegates()
{
    for (Handler& h : pending_)
        h.dead = true;
    if (dispatching_ > 0) {
        for (Handler& h : handlers_)
            h.dead = true;
        needsSweep_ = true;
    } else {
        handlers_.clear();
        pending_.clear();
        touches_.clear();
    }
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority)
{
    Handler* h = find(delegate);
    if (!h || h->priority == priority)
        return;
    h->priority = priority;
    // A new priority places the delegate before those already at that priority.
    h->order = nextOrder_++;
    // Sorting is left to endDispatch, which does it right away when idle; during a dispatch a
    // reorder could make the loop skip a handler or call it twice.
    needsResort_ = true;
    if (dispatching_ == 0)
        endDispatch();
}

void TouchDispatcher::endDispatch()
{
    // A callback may start a nested dispatch; its end must leave the list alone for the outer
    // loop.
    if (dispatching_ > 0)
        return;
    if (needsSweep_) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.dead; }),
                        handlers_.end());
        needsSweep_ = false;
    }
    if (!pending_.empty()) {
        for (Handler& h : pending_)
            if (!h.dead)
                insertSorted(std::move(h));
        pending_.clear();
    }
    // Comes after the insertions, because insertSorted assumes a sorted list and a changed
    // priority may have broken that order.
    if (needsResort_) {
        std::sort(handlers_.begin(), handlers_.end(),
                  [](const Handler& a, const Handler& b) { return before(a.priority, a.order, b.priority, b.order); });
        needsResort_ = false;
    }
}

// ---- touches ---------------------------------------------------------------------------

Touch* TouchDispatcher::findTouch(int id) const
{
    for (const RefPtr<Touch>& t : touches_)
        if (t->getId() == id)
            return t.get();
    return nullptr;
}

void TouchDispatcher::forgetTouch(int id)
{
    for (Handler& h : handlers_)
        h.claimed.erase(std::remove(h.claimed.begin(), h.claimed.end(), id), h.claimed.end());
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [&](const RefPtr<Touch>& t) { return t->getId() == id; }),
        touches_.end());
}

void TouchDispatcher::call(std::size_t i, Touch* touch, int phase, bool* claimedOut)
{
    // Delegate and owner are kept in locals, as the callback may change the handler's state. A
    // delegate that is no Ref gets no such hold and must outlive its own callback.
    TouchDelegate* d = handlers_[i].delegate;
    // A delegate that is also a Ref stays alive while it handles the touch, even if it removes
    // its own node from the scene.
    Ref* owner = dynamic_cast<Ref*>(d);
    if (owner)
        owner->retain();
    switch (phase) {
    case kBegan:
        *claimedOut = d->onTouchBegan(touch);
        break;
    case kMoved:
        d->onTouchMoved(touch);
        break;
    case kEnded:
        d->onTouchEnded(touch);
        break;
    default:
        d->onTouchCancelled(touch);
        break;
    }
    if (owner)
        owner->release();
}

void TouchDispatcher::touchBegan(int id, const Vec2& hostPoint)
{
    if (!dispatchEvents_)
        return;
    // An id stands for one touch at a time: without this cancel, old claimers would receive the
    // new finger's moves, and findTouch would keep returning the old Touch.
    if (Touch* stale = findTouch(id))
        touchCancelled(id, stale->getLocation()); // the host lost the end of that touch
    // The observer sees the cancel above first: played back in that order, it does the same.
    Vec2 point = hostPoint;
    if (observer_)
        observer_->onTouchInput(TouchObserver::BEGAN, id, point);

    // The local reference keeps the touch alive through every callback, whatever happens to
    // touches_ meanwhile.
    RefPtr<Touch> touch = Touch::create(id, point);
    touches_.push_back(touch);
    bool anyClaim = false;
    ++dispatching_;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (handlers_[i].dead)
            continue;
        bool claimed = false;
        call(i, touch.get(), kBegan, &claimed);
        if (!claimed)
            continue;
        anyClaim = true;
        Handler& h = handlers_[i];
        // A delegate that unregistered itself inside onTouchBegan gets no claim recorded, yet its
        // true answer still counts for swallowing.
        if (!h.dead)
            h.claimed.push_back(id);
        if (h.swallows)
            break;
    }
    --dispatching_;
    endDispatch();
    // Nobody wants the touch, so its later moves and end find no entry and stop early in
    // dispatchFollowUp.
    if (!anyClaim)
        forgetTouch(id);
}

void TouchDispatcher::dispatchFollowUp(int id, const Vec2& point, Phase phase)
{
    // Held by a local reference because the callbacks and forgetTouch can drop the entry in
    // touches_.
    RefPtr<Touch> touch = findTouch(id);
    if (!touch)
        return;
    int callPhase = phase == Phase::Moved ? kMoved : phase == Phase::Ended ? kEnded : kCancelled;
    if (!dispatchEvents_) {
        // While events are off (a transition runs) claimers are not told of moves, and a touch
        // that ends is cancelled instead, so no button fires under a changing scene.
        if (phase == Phase::Moved)
            return;
        callPhase = kCancelled;
    }
    // Done once before the loop, so that every claimer sees the same location and delta.
    touch->moveTo(point);
    ++dispatching_;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Handler& h = handlers_[i];
        if (h.dead || std::find(h.claimed.begin(), h.claimed.end(), id) == h.claimed.end())
            continue;
        bool unused = false;
        call(i, touch.get(), callPhase, &unused);
        if (handlers_[i].swallows)
            break;
    }
    --dispatching_;
    endDispatch();
    // Tests the phase the host reported, not callPhase, so a touch ended while events are off is
    // forgotten too.
    if (phase != Phase::Moved)
        forgetTouch(id);
}

void TouchDispatcher::touchMoved(int id, const Vec2& hostPoint)
{
    Vec2 point = hostPoint;
    if (observer_)
        observer_->onTouchInput(TouchObserver::MOVED, id, point);
    dispatchFollowUp(id, point, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, const Vec2& hostPoint)
{
    Vec2 point = hostPoint;
    if (observer_)
        observer_->onTouchInput(TouchObserver::ENDED, id, point);
    dispatchFollowUp(id, point, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& hostPoint)
{
    Vec2 point = hostPoint;
    if (observer_)
        observer_->onTouchInput(TouchObserver::CANCELLED, id, point);
    dispatchFollowUp(id, point, Phase::Cancelled);
}

} // namespace zen
