#pragma once
// Hands the back and menu keys to every delegate that asked for them.

#include "engine/base/Ref.h"

#include <vector>

namespace zen {

class KeypadDelegate;

/// Sees every key press handed to a dispatcher before it is dispatched (an input recorder).
class KeypadObserver {
public:
    virtual ~KeypadObserver() = default;
    /// The back key (`back`) or the menu key was pressed.
    virtual void onKeyInput(bool back) = 0;
};

/// Every registered delegate receives each key press once, in the order they registered.
/// Delegates added during a dispatch get the next press; delegates removed during a dispatch are
/// not called again. Delegates are not retained while registered (remove them before they die);
/// a delegate that is also a Ref is retained while it is being called.
class KeypadDispatcher : public Ref {
public:
    KeypadDispatcher();
    ~KeypadDispatcher() override;

    /// Registers `delegate` (once; a second call is ignored).
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    /// True when `delegate` is registered.
    bool isRegistered(const KeypadDelegate* delegate) const;
    /// Number of registered delegates.
    std::size_t delegateCount() const;

    /// While false (during scene transitions) key presses are dropped.
    void setDispatchEvents(bool on) { dispatchEvents_ = on; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // ---- host entry points -------------------------------------------------------------
    /// The back key was pressed.
    void keyBackClicked();
    /// The menu key was pressed.
    void keyMenuClicked();

    /// Installs the observer that sees every key press first (null: none). Not owned.
    void setObserver(KeypadObserver* observer) { observer_ = observer; }
    /// The observer, or null.
    KeypadObserver* getObserver() const { return observer_; }

private:
    struct Entry {
        KeypadDelegate* delegate;
        bool dead;
    };
    void dispatch(bool back);

    std::vector<Entry> delegates_;
    int dispatching_ = 0;
    bool needsSweep_ = false;
    bool dispatchEvents_ = true;
    KeypadObserver* observer_ = nullptr;
};

} // namespace zen
