#pragma once
// The settings panel of the hub: the music and sound-effect switches.

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace zen {
class Menu;
class MenuItem;
class Node;
class Sprite;
class Touch;
} // namespace zen

/// A full-screen layer holding one panel with the two switches. It takes a touch only when the
/// touch begins inside the visible panel (then it swallows it and hands it to its menu), so the
/// screen below stays usable while the panel is open.
class CSetLayer : public zen::Layer {
public:
    /// Tag of the music switch.
    static constexpr int kMusicTag = 20;
    /// Tag of the sound-effect switch.
    static constexpr int kEffectTag = 21;
    /// Touch priority of the panel (served before the screen's menus at -128).
    static constexpr int kTouchPriority = -228;
    /// Size of the panel, design units.
    static constexpr float kPanelWidth = 320.f, kPanelHeight = 280.f;

    /// The panel, with its crosses showing the archive's switches. Autoreleased; null when a
    /// picture is missing (the hub's sheet must be loaded).
    static CSetLayer* create();
    bool init() override;

    /// Puts the centre of the panel at `position` (the layer's own space).
    void setPanelPosition(const zen::Vec2& position);
    /// Handler of both switches: flips the switch of the sender's tag and saves it.
    void menu_callFun(zen::Ref* sender);

    /// Registers at kTouchPriority, swallowing.
    void registerWithTouchDispatcher() override;
    /// Claims a touch that begins inside the visible panel and offers it to the menu.
    bool onTouchBegan(zen::Touch* touch) override;
    /// Hands the move on while the menu follows the touch.
    void onTouchMoved(zen::Touch* touch) override;
    /// Hands the end on while the menu follows the touch, then forgets it.
    void onTouchEnded(zen::Touch* touch) override;
    /// Hands the cancel on while the menu follows the touch, then forgets it.
    void onTouchCancelled(zen::Touch* touch) override;

    /// The panel (the nine-slice board).
    zen::Node* getPanel() const { return m_pPanel; }
    /// The menu of the two switches.
    zen::Menu* getMenu() const { return m_pMenu; }
    /// The music switch.
    zen::MenuItem* getMusicButton() const { return m_pMusicButton; }
    /// The sound-effect switch.
    zen::MenuItem* getEffectButton() const { return m_pEffectButton; }
    /// The cross over the music icon (visible while music is off).
    zen::Sprite* getMusicCross() const { return m_pMusicCross; }
    /// The cross over the sound-effect icon (visible while effects are off).
    zen::Sprite* getEffectCross() const { return m_pEffectCross; }
    /// True while the menu follows a touch.
    bool isMenuTouched() const { return m_bMenuTouched; }

    /// Use create(); public for the engine's two-phase construction.
    CSetLayer() = default;

private:
    /// One switch row at `heightFraction` of the panel: icon with its cross, then the button.
    bool buildRow(float heightFraction, const char* icon, const char* button, int tag, bool on, zen::Sprite*& cross,
                  zen::MenuItem*& item);
    /// True when the world point lies inside the panel and the panel is shown.
    bool panelTakes(const zen::Vec2& worldPoint) const;

    zen::Node* m_pPanel = nullptr;            ///< child of the layer
    zen::Menu* m_pMenu = nullptr;             ///< child of the panel
    zen::MenuItem* m_pMusicButton = nullptr;  ///< child of the menu
    zen::MenuItem* m_pEffectButton = nullptr; ///< child of the menu
    zen::Sprite* m_pMusicCross = nullptr;     ///< child of the music icon
    zen::Sprite* m_pEffectCross = nullptr;    ///< child of the effect icon
    bool m_bMenuTouched = false;              ///< the menu took the current touch
    int m_iTouchId = 0;                       ///< id of the touch the menu follows
};
