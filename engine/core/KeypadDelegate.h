#pragma once
// The interface of objects that take the back and menu keys.

namespace zen {

/// Receives the device's back and menu keys.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    /// The back key (Escape / Backspace on the desktop) was pressed.
    virtual void keyBackClicked() {}
    /// The menu key was pressed.
    virtual void keyMenuClicked() {}
};

} // namespace zen
