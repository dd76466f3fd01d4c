#pragma once
// The hub, the screen the game returns to by default: the main hero, the start panel and four
// shortcuts (person info, pets, lottery, settings).

#include "engine/base/Geometry.h"
#include "game/app/CBaseLayer.h"

namespace zen {
class LabelFixedWidth;
class Menu;
class MenuItem;
class ParticleSystem;
class Sprite;
} // namespace zen
class CSetLayer;
class CStartBottomNode;

/// Main layer of the hub scene (SCENE_RANK_LIST). Rebuilt on every entry.
class CRankListLayer : public CBaseLayer {
public:
    /// Sprite sheet of the hub's and the settings panel's pictures.
    static constexpr const char* kSheetFile = "ui/rankList/rankList.plist";
    /// Number of shortcuts.
    static constexpr int kShortcutCount = 4;
    /// Tag of shortcut 0; shortcut i has tag kFirstShortcutTag + i.
    static constexpr int kFirstShortcutTag = 5;
    /// Tags of the four shortcuts.
    static constexpr int kTagPersonInfo = 5, kTagPet = 6, kTagLottery = 7, kTagSettings = 8;

    /// The hub. Autoreleased; null when a picture is missing.
    static CRankListLayer* create();
    /// Lays out the hub (initUi) and starts the menu music.
    bool init() override;
    /// Unloads the sheet.
    ~CRankListLayer() override;

    /// Backgrounds, shortcuts, start panel, hero and the hidden settings panel; false when a picture is missing.
    bool initUi();
    /// Handler of the four shortcuts (by the sender's tag).
    void menu_callFun(zen::Ref* sender);
    /// The entering transition ended: the first run is over, the user configuration says so.
    void onEnterTransitionDidFinish() override;
    /// The back key asks the host whether to quit.
    void keyBackClicked() override;

    /// Badge number of shortcut `index`; -1 means no badge (every shortcut has none).
    static int badgeNumber(int index);

    /// Shortcut `index` (0..3), or null.
    zen::MenuItem* getShortcut(int index) const;
    /// The badge of shortcut `index` (hidden while its number is -1), or null.
    zen::Sprite* getBadge(int index) const;
    /// The settings panel.
    CSetLayer* getSetLayer() const { return m_pSetLayer; }
    /// The start panel.
    CStartBottomNode* getStartPanel() const { return m_pStartPanel; }
    /// The hero's body picture (null when missing).
    zen::Sprite* getActorSprite() const { return m_pActor; }
    /// Centre of the settings panel while shown (design units).
    const zen::Vec2& getSetShownPosition() const { return m_obSetShown; }
    /// Centre of the settings panel while hidden, off the screen.
    const zen::Vec2& getSetHiddenPosition() const { return m_obSetHidden; }

    /// Use create(); public for the engine's two-phase construction.
    CRankListLayer() = default;

private:
    bool addShortcut(zen::Menu* menu, int index);
    /// Shows the hidden settings panel or hides the shown one.
    void toggleSettings();

    bool m_bSheetLoaded = false;                      ///< the sheet is ours to unload
    zen::MenuItem* m_aShortcuts[kShortcutCount] = {}; ///< children of the shortcut menu
    zen::Sprite* m_aBadges[kShortcutCount] = {};      ///< children of the shortcuts
    CSetLayer* m_pSetLayer = nullptr;                 ///< child of the hub
    CStartBottomNode* m_pStartPanel = nullptr;        ///< child of the hub
    zen::Sprite* m_pActor = nullptr;                  ///< child of the hub
    zen::Vec2 m_obSetShown;                           ///< settings panel centre, shown
    zen::Vec2 m_obSetHidden;                          ///< settings panel centre, hidden
};
