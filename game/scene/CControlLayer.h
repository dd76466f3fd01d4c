#pragma once
// Turns the player's touches during a run into commands for the hero.

#include <cstdint>

#include "game/scene/CBaseMVCLayer.h"

/// An invisible full-screen layer of the game layer. Dragging steers the hero (x × 1.05), a
/// double tap (second touch within 0.25 s) or a quick upward swipe fires the skill, a quick
/// downward swipe starts slow time. It claims every touch at priority −127 and swallows it.
class CControlLayer : public CBaseMVCLayer {
public:
    /// Touch priority: after menus (−128), before everything else of the run.
    static constexpr int kTouchPriority = -127;
    /// Seconds the double tap stays armed after a touch began.
    static constexpr float kDoubleClickTime = 0.25f;
    /// Factor on the x movement of a drag.
    static constexpr float kDragFactor = 1.05f;
    /// A swipe must move more than this fraction of the screen height vertically.
    static constexpr float kSwipeMinFraction = 0.15f;
    /// A swipe must last less than this many milliseconds.
    static constexpr int64_t kSwipeMaxMillis = 500;
    /// A swipe fires when its direction lies within this many degrees of the vertical.
    static constexpr float kSwipeMaxAngle = 45.f;

    /// Builds the layer with touches on. Autoreleased; null on failure.
    static CControlLayer* create();
    bool init() override;

    /// Registers at priority −127, swallowing.
    void registerWithTouchDispatcher() override;
    /// Stores the time, completes or arms the double tap; claims the touch.
    bool onTouchBegan(zen::Touch* touch) override;
    /// Steers the hero by the touch's x movement × 1.05.
    void onTouchMoved(zen::Touch* touch) override;
    /// Fires the skill or slow time on a quick vertical swipe.
    void onTouchEnded(zen::Touch* touch) override;
    /// Nothing.
    void onTouchCancelled(zen::Touch* touch) override;

    /// The one-shot timer that disarms the double tap.
    void doubleClickTimeout(float dt);
    /// True while a second touch would complete a double tap.
    bool isDoubleClickArmed() const { return m_bDoubleClick; }

    /// Use create(); public for the engine's two-phase construction.
    CControlLayer() = default;

private:
    int64_t m_nBeginMicros = 0;  ///< wall-clock microseconds at which the latest touch began
    bool m_bDoubleClick = false; ///< double tap armed
};
