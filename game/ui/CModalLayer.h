#pragma once
// A full-screen colour layer that takes every touch first and hands it only to its model menu.

#include <climits>

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"

/// The base of pop-ups. While visible and running it takes single touches at the most urgent
/// priority and swallows them all, so nothing below reacts; the touches reach only its model
/// menu. Hidden, it neither draws nor takes touches.
class CModalLayer : public zen::LayerColor {
public:
    /// Touch priority of modal layers and message boxes (served before everything).
    static constexpr int kModalTouchPriority = INT_MIN;
    /// Z-order of whatever must be topmost.
    static constexpr int kTopZOrder = INT_MAX;

    /// Fully transparent black over the whole window, touches on. Autoreleased; null on failure.
    static CModalLayer* create();
    /// `color` over the whole window, touches on. Autoreleased; null on failure.
    static CModalLayer* createWithColor(const zen::Color4B& color);

    /// Transparent black over the window, touches on.
    bool init() override;
    /// `color` over the window, touches on.
    bool initWithColor(const zen::Color4B& color);
    /// `color` over `width` × `height` (design units), touches on.
    bool initWithColor(const zen::Color4B& color, float width, float height) override;

    /// The menu that receives the touches, or null.
    virtual zen::Menu* getModelMenu() const;
    /// Retains `menu` as the model menu and releases the old one.
    virtual void setModelMenu(zen::Menu* menu);

    /// Shows or hides the layer; touches are on exactly while it is visible.
    void setVisible(bool visible) override;
    /// Registers at the most urgent priority, swallowing.
    void registerWithTouchDispatcher() override;
    /// Claims every touch; hands it to the model menu (logs when there is none).
    bool onTouchBegan(zen::Touch* touch) override;
    /// Hands the move to the model menu while it follows the touch.
    void onTouchMoved(zen::Touch* touch) override;
    /// Hands the end to the model menu while it follows the touch, then forgets it.
    void onTouchEnded(zen::Touch* touch) override;
    /// Hands the cancel to the model menu while it follows the touch, then forgets it.
    void onTouchCancelled(zen::Touch* touch) override;

    /// Adds the layer to the scene manager's current main layer at the top z-order, unless it
    /// already has a parent.
    void addToTop();

    /// True while the model menu follows a touch.
    bool isMenuTouchActive() const { return m_bMenuTouchActive; }

    /// Use the create functions; public for the engine's two-phase construction.
    CModalLayer() = default;

private:
    /// Ends the menu's touch without activating anything and forgets it.
    void cancelMenuTouch();

    zen::RefPtr<zen::Menu> m_pModelMenu; ///< receives the touches; null until set
    bool m_bMenuTouchActive = false;     ///< the menu accepted the current touch
    int m_iMenuTouchId = 0;              ///< id of the touch the menu follows
};
