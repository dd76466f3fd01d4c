#pragma once
// A full-screen node that can take touches and the back and menu keys.

#include "engine/core/KeypadDelegate.h"
#include "engine/core/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace zen {

/// A node the size of the design rectangle (anchor ignored) that takes input while it runs:
/// with touches enabled it registers with the touch dispatcher when it enters and unregisters when
/// it exits; with the keypad enabled it does the same with the keypad dispatcher.
/// The default registration is a targeted delegate at priority 0 that does not swallow; change it
/// with setTouchPriority / setSwallowsTouches, or override registerWithTouchDispatcher.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    /// A new empty layer. Autoreleased; null on failure.
    static Layer* create();
    ~Layer() override;
    bool init() override;

    /// Turns touch input on or off (takes effect at once when running).
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Touch priority used by the default registration (smaller is served first).
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    /// Whether the default registration swallows the touches this layer claims.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    /// Registers this layer with the touch dispatcher (called on enter while touches are enabled).
    virtual void registerWithTouchDispatcher();
    /// Removes this layer from the touch dispatcher.
    void unregisterFromTouchDispatcher();

    /// Turns the back and menu keys on or off (takes effect at once when running).
    virtual void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

protected:
    Layer();

private:
    void reregisterTouches();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
};

} // namespace zen
