#pragma once
// Named notifications delivered to (target, member) observers.

#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace zen {

/// The process-wide notification centre. Observers are not retained (remove them before they die);
/// an observer is retained while it is being called. Observers added during a post are not called
/// by that post; observers removed during a post (themselves or others) are not called again, not
/// even later in the same post.
class NotificationCenter {
public:
    /// The centre (lives until the process ends).
    static NotificationCenter* getInstance();

    /// Calls `(target->*selector)(object)` for every post of `name`. One registration per
    /// (target, name); a second is ignored.
    void addObserver(Ref* target, SelCallFuncO selector, const std::string& name);
    template <class T>
    void addObserver(T* target, void (T::*m)(Ref*), const std::string& name)
    {
        addObserver(target, toSelCallFuncO(m), name);
    }
    /// Removes the registration of `target` for `name`.
    void removeObserver(Ref* target, const std::string& name);
    /// Removes every registration of `target`; returns how many there were.
    int removeAllObservers(Ref* target);
    /// Removes every registration of everyone (tests).
    void clear();
    /// Posts `name` with `object` (may be null) to its observers, in the order they registered.
    void postNotification(const std::string& name, Ref* object = nullptr);
    /// True when `target` observes `name`.
    bool hasObserver(const Ref* target, const std::string& name) const;
    /// Number of observers of `name`.
    std::size_t observerCount(const std::string& name) const;

private:
    NotificationCenter() = default;
    ~NotificationCenter() = delete;
    struct Observer {
        Ref* target;
        SelCallFuncO selector;
        std::string name;
        bool dead;
    };
    void sweep();

    std::vector<Observer> observers_;
    int posting_ = 0;
    bool needsSweep_ = false;
};

} // namespace zen
