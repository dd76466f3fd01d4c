#pragma once
// A pop-up that the back key closes as its cancel or close button would.

namespace zen {
class MenuItem;
class Node;
} // namespace zen

/// Implemented by the pop-ups whose screens give the back key no meaning of their own (message
/// boxes, purchase screens). While one of them is the topmost visible pop-up of the running
/// scene it takes the back key, and the screen below does not see it.
class CBackClosable {
public:
    virtual ~CBackClosable() = default;

    /// The back key reached this pop-up: press its cancel or close button. False when it has
    /// none; the pop-up still took the key.
    virtual bool closeByBackKey() = 0;

    /// The visible pop-up (modal layer, message box) drawn last under `root` (the running
    /// scene when null) when it is closable, else null.
    static CBackClosable* topmost(zen::Node* root = nullptr);
    /// Hands the back key to the topmost pop-up; true when there was one (the key is used up).
    static bool takeBackKey();
    /// Activates `button` as a tap would; false for a missing or disabled button.
    static bool pressButton(zen::MenuItem* button);
};
