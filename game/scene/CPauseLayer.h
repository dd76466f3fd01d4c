#pragma once
// The pause menu: music and sound switches, a button that leaves the run for the ready screen,
// and a continue button that resumes the run after a three-second countdown.

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "game/ui/CModalLayer.h"

namespace zen {
class LabelFixedWidth;
class Node;
class Sprite;
class SpriteFrame;
} // namespace zen
class CMenuItemSimple;

/// The pause menu over the game scene (z 15 on the scene, hidden until the game layer pauses).
/// While shown it takes every touch and hands it only to its menu. Continue hides the menu and
/// counts 3, 2, 1, 0 once a second; the tick after 0 resumes the run and hides the layer.
class CPauseLayer : public CModalLayer {
public:
    /// Sprite sheet of the menu's pictures (loaded while the layer lives).
    static constexpr const char* kSheetFile = "game/ui/pause.plist";
    /// The dimming over the frozen run.
    static constexpr zen::Color4B kDimColor{0, 0, 0, 150};
    /// First figure of the countdown.
    static constexpr int kCountdownStart = 3;
    /// Seconds between two figures of the countdown.
    static constexpr float kCountdownInterval = 1.f;
    /// Seconds each frame of the decoration's lights is shown.
    static constexpr float kLightFrameDelay = 0.3f;
    /// Index of a switch that is on.
    static constexpr int kToggleOn = 0;
    /// Index of a switch that is off.
    static constexpr int kToggleOff = 1;

    /// The menu, hidden. Autoreleased; null (logged) when a picture, font or light frame is missing.
    static CPauseLayer* create();
    /// Builds the dimming, the menu, the decoration and the labels.
    bool init() override;
    /// Unloads the menu's sheet.
    ~CPauseLayer() override;

    /// Shows the menu: the player's power on the leave button and both switches as the
    /// archive has them.
    void show();
    /// The continue button: hides the menu and starts the countdown.
    void onContinue(zen::Ref* sender);
    /// The leave button: abandons the run for the ready screen (nothing is written).
    void onBack(zen::Ref* sender);
    /// The music switch: flips it and passes the new state to the host bridge.
    void onBackgroundToggle(zen::Ref* sender);
    /// The sound switch: flips it and passes the new state to the host bridge.
    void onSoundToggle(zen::Ref* sender);
    /// One second of the countdown (scheduled while counting).
    void countdownTick(float dt);

    /// Seconds left before the run resumes (meaningful while counting).
    int getCountdown() const { return m_nCountdown; }
    /// True while the countdown runs.
    bool isCountingDown() const;
    /// Music switch index: kToggleOn or kToggleOff.
    int getMusicToggleIndex() const { return m_aToggles[kMusic].index; }
    /// Sound switch index: kToggleOn or kToggleOff.
    int getSoundToggleIndex() const { return m_aToggles[kSound].index; }

    /// The menu of the four buttons (the modal menu).
    zen::Node* getMenu() const { return m_pMenu; }
    /// The music switch.
    CMenuItemSimple* getMusicToggle() const { return m_aToggles[kMusic].item; }
    /// The sound switch.
    CMenuItemSimple* getSoundToggle() const { return m_aToggles[kSound].item; }
    /// The leave button.
    CMenuItemSimple* getBackItem() const { return m_pBackItem; }
    /// The continue button.
    CMenuItemSimple* getContinueItem() const { return m_pContinueItem; }
    /// The player's power, inside the leave button.
    zen::LabelFixedWidth* getPowerLabel() const { return m_pPowerLabel; }
    /// The countdown figure ("" when not counting).
    zen::LabelFixedWidth* getCountdownLabel() const { return m_pCountdownLabel; }
    /// The node holding the "pause.png" plate and the two lights.
    zen::Node* getDecoration() const { return m_pDecoration; }
    /// Light 1 (mirrored, left of the plate) and light 2 (right of it).
    zen::Sprite* getLight(int which) const { return which == 0 ? m_pLight1 : m_pLight2; }

    /// Use create(); public for the engine's two-phase construction.
    CPauseLayer() = default;

private:
    /// One two-picture switch.
    struct Toggle {
        CMenuItemSimple* item = nullptr;         ///< child of the menu
        zen::RefPtr<zen::SpriteFrame> frames[2]; ///< on and off pictures
        int index = kToggleOn;                   ///< picture shown
    };
    enum { kMusic = 0, kSound = 1 };

    bool buildMenu();
    bool buildDecoration();
    bool buildToggle(Toggle& toggle, const char* onPicture, const char* offPicture, zen::SelCallFuncO handler);
    zen::Sprite* makeLight(bool mirrored);
    /// Shows `index`'s picture on the switch.
    void setToggleIndex(Toggle& toggle, int index);
    /// Turns the switch to its other picture and returns the new index.
    int flipToggle(Toggle& toggle);

    bool m_bSheetLoaded = false;                       ///< the sheet was loaded by this layer
    int m_nCountdown = 0;                              ///< seconds left before the run resumes
    zen::Node* m_pMenu = nullptr;                      ///< child, the modal menu
    Toggle m_aToggles[2];                              ///< music, sound
    CMenuItemSimple* m_pBackItem = nullptr;            ///< child of the menu
    CMenuItemSimple* m_pContinueItem = nullptr;        ///< child of the menu
    zen::LabelFixedWidth* m_pPowerLabel = nullptr;     ///< child of the leave button
    zen::LabelFixedWidth* m_pCountdownLabel = nullptr; ///< child
    zen::Node* m_pDecoration = nullptr;                ///< child
    zen::Sprite* m_pLight1 = nullptr;                  ///< child of the decoration
    zen::Sprite* m_pLight2 = nullptr;                  ///< child of the decoration
};
