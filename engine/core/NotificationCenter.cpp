/*
 * Keeps one flat list of (target, selector, name) entries and, for each post, calls the live
 * entries whose name matches, in list order. Callbacks may add, remove or post again while a post
 * is running. Removals therefore only mark entries dead, and sweep erases them once the outermost
 * post has finished.
 */
#include "engine/core/NotificationCenter.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace zen {

NotificationCenter* NotificationCenter::getInstance()
{
    // Never destroyed, so observers that die during static destruction can still unregister.
    static NotificationCenter* instance = new NotificationCenter();
    return instance;
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const
{
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const Observer& o) { return !o.dead && o.target == target && o.name == name; });
}

std::size_t NotificationCenter::observerCount(const std::string& name) const
{
    return static_cast<std::size_t>(std::count_if(observers_.begin(), observers_.end(),
                                                  [&](const Observer& o) { return !o.dead && o.name == name; }));
}

void NotificationCenter::addObserver(Ref* target, SelCallFuncO selector, const std::string& name)
{
    if (!target || !selector) {
        log("Cannot observe \"%s\" without a target or a selector.", name.c_str());
        return;
    }
    // The selector is not part of the key: adding the same target and name with another selector
    // keeps the first one.
    if (hasObserver(target, name))
        return;
    // Appending during a post is safe: the post walks the observers it started with, by index.
    observers_.push_back(Observer{target, selector, name, false});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name)
{
    for (Observer& o : observers_)
        if (!o.dead && o.target == target && o.name == name) {
            o.dead = true;
            needsSweep_ = true;
        }
    sweep();
}

int NotificationCenter::removeAllObservers(Ref* target)
{
    // Entries already marked dead are not counted, so a second call during the same post returns
    // 0.
    int n = 0;
    for (Observer& o : observers_)
        if (!o.dead && o.target == target) {
            o.dead = true;
            needsSweep_ = true;
            ++n;
        }
    sweep();
    return n;
}

void NotificationCenter::clear()
{
    for (Observer& o : observers_)
        o.dead = true;
    needsSweep_ = true;
    sweep();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object)
{
    // Held for the whole post, so an observer that releases the object does not leave later
    // observers with a dangling pointer.
    if (object)
        object->retain();
    ++posting_;
    const std::size_t count = observers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (observers_[i].dead || observers_[i].name != name)
            continue;
        Ref* target = observers_[i].target;
        SelCallFuncO sel = observers_[i].selector;
        target->retain();
        (target->*sel)(object);
        target->release();
    }
    --posting_;
    sweep();
    if (object)
        object->release();
}

void NotificationCenter::sweep()
{
    // Erasing during a post would shift the entries under its index. If A, B and C sit at 0, 1 and
    // 2 and A removes itself, B would move to 0 and the loop, going on to 1, would skip it.
    if (posting_ > 0 || !needsSweep_)
        return;
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [](const Observer& o) { return o.dead; }),
                     observers_.end());
    needsSweep_ = false;
}

} // namespace zen
