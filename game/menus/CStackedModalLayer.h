#pragma once
// A modal pop-up that gives way to whatever pops up above it.

#include <vector>

#include "game/ui/CModalLayer.h"

namespace zen {
class Touch;
}

/// A modal layer for screens that open message boxes and further pop-ups of their own. Every
/// pop-up takes touches at the same most urgent priority, and among equals the one registered
/// first is served first; so while something is shown above this layer — a message box, the
/// host bridge's charging overlay, or a stacked pop-up opened later — this layer leaves the
/// touch to it instead of claiming it.
class CStackedModalLayer : public CModalLayer {
public:
    /// Joins the stack of open stacked pop-ups (on top).
    void onEnter() override;
    /// Leaves the stack.
    void onExit() override;
    /// Leaves the touch to a pop-up above; otherwise the modal layer's handling.
    bool onTouchBegan(zen::Touch* touch) override;

    /// True while a message box, the charging overlay or a later stacked pop-up is shown.
    bool isCovered() const;
    /// The stacked pop-ups on screen, oldest first.
    static const std::vector<CStackedModalLayer*>& openLayers();

    /// Use the create functions of the screens; public for the engine's two-phase construction.
    CStackedModalLayer() = default;
    ~CStackedModalLayer() override;

private:
    void leaveStack();
};
