#pragma once
// The title screen: waits for a tap and opens the hub.

#include "engine/base/RefPtr.h"
#include "game/app/CBaseLayer.h"

namespace zen {
class Sprite;
class Touch;
} // namespace zen

/// The entrance screen (scene tag 1): background, hero, flying title and a blinking "press" prompt.
class CEntranceLayer : public CBaseLayer {
public:
    /// A new entrance screen. Autoreleased; null when the background, title or prompt is missing.
    static CEntranceLayer* create();
    /// Lays out background, hero, title and prompt; false when one of the three required pictures is missing.
    bool init() override;

    /// Adds the main hero's picture, fading in; nothing when the picture is missing.
    void showActor();
    /// The transition into the screen ended: the menu music starts.
    void onEnterTransitionDidFinish() override;
    /// Any touch opens the hub (recorded); the touch is claimed.
    bool onTouchBegan(zen::Touch* touch) override;
    /// The back key asks the host whether to quit.
    void keyBackClicked() override;

    /// The "press" prompt.
    zen::Sprite* getPressSprite() const { return m_pPress.get(); }

    /// Use create(); public for the engine's two-phase construction.
    CEntranceLayer() = default;

private:
    zen::RefPtr<zen::Sprite> m_pPress; ///< the blinking "press" prompt
};
