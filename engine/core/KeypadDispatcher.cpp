/*
 * Passes each back or menu press to an optional observer and then to the live delegates in list
 * order. Both key entry points end in one shared loop that walks the list by index. A delegate may
 * add or remove delegates, or cause another press, from inside its call: a removal then only marks
 * the entry dead, and the outermost dispatch erases marked entries when its loop is done.
 */
#include "engine/core/KeypadDispatcher.h"

#include "engine/core/KeypadDelegate.h"

#include <algorithm>

namespace zen {

KeypadDispatcher::KeypadDispatcher() = default;
KeypadDispatcher::~KeypadDispatcher() = default;

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const
{
    return std::any_of(delegates_.begin(), delegates_.end(),
                       [&](const Entry& e) { return !e.dead && e.delegate == delegate; });
}

std::size_t KeypadDispatcher::delegateCount() const
{
    return static_cast<std::size_t>(
        std::count_if(delegates_.begin(), delegates_.end(), [](const Entry& e) { return !e.dead; }));
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate)
{
    // Dead entries do not count as registered, so a delegate removed and added again during a
    // dispatch gets a new entry at the end.
    if (!delegate || isRegistered(delegate))
        return;
    // Appending during a dispatch is safe: it walks the entries it started with, by index.
    delegates_.push_back(Entry{delegate, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate)
{
    for (Entry& e : delegates_)
        if (!e.dead && e.delegate == delegate) {
            e.dead = true;
            needsSweep_ = true;
        }
    if (dispatching_ == 0 && needsSweep_) {
        delegates_.erase(std::remove_if(delegates_.begin(), delegates_.end(), [](const Entry& e) { return e.dead; }),
                         delegates_.end());
        needsSweep_ = false;
    }
}

void KeypadDispatcher::removeAllDelegates()
{
    for (Entry& e : delegates_)
        e.dead = true;
    needsSweep_ = true;
    if (dispatching_ == 0) {
        delegates_.clear();
        needsSweep_ = false;
    }
}

void KeypadDispatcher::dispatch(bool back)
{
    // Tested once per press: a delegate that turns dispatching off does not stop this press from
    // reaching the rest.
    if (!dispatchEvents_)
        return;
    ++dispatching_;
    const std::size_t count = delegates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (delegates_[i].dead)
            continue;
        KeypadDelegate* d = delegates_[i].delegate;
        // A cross-cast, since the delegate interface itself has no retain. It gives null for a
        // delegate that is not a Ref.
        Ref* owner = dynamic_cast<Ref*>(d);
        if (owner)
            owner->retain();
        if (back)
            d->keyBackClicked();
        else
            d->keyMenuClicked();
        if (owner)
            owner->release();
    }
    --dispatching_;
    // A nested dispatch leaves the depth above zero here, so the outer loop's indices stay valid.
    if (dispatching_ == 0 && needsSweep_) {
        delegates_.erase(std::remove_if(delegates_.begin(), delegates_.end(), [](const Entry& e) { return e.dead; }),
                         delegates_.end());
        needsSweep_ = false;
    }
}

void KeypadDispatcher::keyBackClicked()
{
    if (observer_ && dispatchEvents_)
        observer_->onKeyInput(true);
    dispatch(true);
}

void KeypadDispatcher::keyMenuClicked()
{
    if (observer_ && dispatchEvents_)
        observer_->onKeyInput(false);
    dispatch(false);
}

} // namespace zen
