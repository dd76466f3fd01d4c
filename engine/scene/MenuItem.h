#pragma once
// The base of every menu button: enabled and selected states and a (target, member) handler.

#include "engine/scene/Node.h"

namespace zen {

/// A menu item. Its menu selects it while a finger is over it and activates it when the finger
/// is lifted over it; activation calls `(target->*selector)(item)`. The target is not retained
/// (it usually owns the menu); the item and the target are kept alive during the call.
class MenuItem : public Node {
public:
    /// An item with no handler.
    static MenuItem* create();
    /// An item calling `(target->*selector)(item)` when activated.
    static MenuItem* create(Ref* target, SelCallFuncO selector);
    template <class T>
    static MenuItem* create(T* target, void (T::*m)(Ref*))
    {
        return create(target, toSelCallFuncO(m));
    }

    bool init() override;
    /// Sets the handler (either may be null) and enables the item.
    bool initWithTarget(Ref* target, SelCallFuncO selector);

    /// Replaces the handler.
    void setTarget(Ref* target, SelCallFuncO selector);
    template <class T>
    void setTarget(T* target, void (T::*m)(Ref*))
    {
        setTarget(target, toSelCallFuncO(m));
    }
    /// The handler's target, or null.
    Ref* getTarget() const { return target_; }

    /// The finger came over the item (the menu's press).
    virtual void select();
    /// The finger left the item, was lifted or the touch was cancelled (the menu's release).
    virtual void unselect();
    /// Calls the handler with this item as sender, when enabled.
    virtual void activate();
    /// Enables or disables the item; a disabled item cannot be pressed or activated.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// True while pressed.
    bool isSelected() const { return selected_; }

    /// The item's rectangle in its parent's space (its bounding box).
    Rect rect() const;
    /// True when `worldPoint` falls on the item's content rectangle (scale and rotation included).
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    MenuItem() = default;
    template <class T, class... Args>
    friend T* createObject(Args&&... args);

    Ref* target_ = nullptr;
    SelCallFuncO selector_ = nullptr;
    bool enabled_ = true;
    bool selected_ = false;
};

} // namespace zen
