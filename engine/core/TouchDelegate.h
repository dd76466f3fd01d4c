#pragma once
// The interface of objects that take touches from the touch dispatcher.

namespace zen {

class Touch;

/// Receives one touch at a time. A delegate that returns true from onTouchBegan claims the touch
/// and receives its moves and its end or cancel.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    /// A touch began; return true to claim it.
    virtual bool onTouchBegan(Touch* touch)
    {
        (void)touch;
        return false;
    }
    /// A claimed touch moved.
    virtual void onTouchMoved(Touch* touch) { (void)touch; }
    /// A claimed touch ended.
    virtual void onTouchEnded(Touch* touch) { (void)touch; }
    /// A claimed touch was cancelled by the system.
    virtual void onTouchCancelled(Touch* touch) { (void)touch; }
};

} // namespace zen
