#pragma once
// The actor selection: browse the three heroes, buy a locked one for diamonds, make the viewed
// hero the main hero or the spare hero that a relay switches to.

#include <string>

#include "engine/base/RefPtr.h"
#include "game/app/CBaseLayer.h"
#include "game/data/GameEnums.h"

namespace zen {
class LabelFixedWidth;
class LabelTrueType;
class LayerColor;
class MenuItem;
class Node;
class Scale9Sprite;
class Sprite;
} // namespace zen

/// Main layer of the actor selection scene (SCENE_SELECT_ACTOR). The select button makes the
/// viewed hero the main hero, or the spare hero while the formation frame shows, saves and goes
/// to the ready screen.
class CSelectActor : public CBaseLayer {
public:
    /// Button tags handled by menu_calfun.
    enum ButtonTag : int {
        TAG_BACK = 100,      ///< back to the previous screen
        TAG_FORMATION = 101, ///< ask for the spare hero
        TAG_LEFT = 103,      ///< previous hero
        TAG_RIGHT = 104,     ///< next hero
        TAG_ADD_JEWEL = 105, ///< the diamond purchase screen
    };
    /// Number of heroes shown.
    static constexpr int kHeroCount = 3;
    /// Diamonds a locked hero costs.
    static constexpr int kHeroPrice = 50;
    /// Sprite sheet of the screen's pictures.
    static constexpr const char* kSheetFile = "ui/selectActor/selectActor.plist";
    /// The heroes' ability and introduction texts.
    static constexpr const char* kIntroFile = "ui/selectActor/actor_intro.json";

    /// The screen, built. Autoreleased; null when a picture or font is missing.
    static CSelectActor* create();
    /// Loads the sheet and the texts, builds the layout, starts the music and shows the main hero.
    bool init() override;
    /// Stops observing and unloads the sheet.
    ~CSelectActor() override;

    /// Back, formation, arrows and add-diamond buttons, told apart by tag.
    void menu_calfun(zen::Ref* sender);
    /// The select button: makes the viewed hero the main or the spare hero, saves, opens the ready screen.
    void menu_select(zen::Ref* sender);
    /// The buy button: asks with the "purchase_hero" box.
    void menu_purchaseHero(zen::Ref* sender);
    /// Ok of that box: spends the diamonds and unlocks the viewed hero, or opens the diamond screen.
    void confirmPurchase(zen::Ref* sender);
    /// Disables the arrows and shows the hero left (TAG_LEFT) or right (TAG_RIGHT) of the viewed one.
    void switchHero(int tag);
    /// Shows hero `index` (clamped to 0..2); the same hero again only re-enables the arrows.
    void switchHeroByIndex(int index);
    /// Moves the selection dot onto dot `index`.
    void updateSelectPoint(int index);
    /// Crossfades the large picture to hero `index`, white when unlocked, grey when locked.
    void updateSelectActor(int index);
    /// Enables both arrows.
    void actorSwitchDone();
    /// Observer of "diamond_change": the diamond label shows the archive's diamonds.
    void updateJewelNum(zen::Ref* sender);

    /// The hero shown (-1 before the first switch).
    int getViewedIndex() const { return m_nViewedIndex; }
    /// True once the formation button was pressed on this screen.
    bool isFormationRequested() const { return m_bFormationRequested; }
    /// Ability text of hero `index` ("" outside 0..2).
    const std::string& getAbilityText(int index) const;
    /// Introduction text of hero `index` ("" outside 0..2).
    const std::string& getIntroduceText(int index) const;

    /// The large hero picture shown now.
    zen::Sprite* getHeroPicture() const { return m_pHeroPicture; }
    /// Back button.
    zen::MenuItem* getBackButton() const { return m_pBackButton; }
    /// Formation button.
    zen::MenuItem* getFormationButton() const { return m_pFormationButton; }
    /// Formation tip (picture with its text).
    zen::Sprite* getFormationTip() const { return m_pFormationTip; }
    /// Blinking formation frame around the info panel.
    zen::Scale9Sprite* getFormationFrame() const { return m_pFormationFrame; }
    /// Left arrow.
    zen::MenuItem* getLeftArrow() const { return m_pLeftArrow; }
    /// Right arrow.
    zen::MenuItem* getRightArrow() const { return m_pRightArrow; }
    /// Select button.
    zen::MenuItem* getSelectButton() const { return m_pSelectButton; }
    /// Buy button.
    zen::MenuItem* getBuyButton() const { return m_pBuyButton; }
    /// Add-diamond button.
    zen::MenuItem* getAddJewelButton() const { return m_pAddJewelButton; }
    /// Dot `index` (null outside 0..2).
    zen::Sprite* getDot(int index) const;
    /// The selection dot.
    zen::Sprite* getSelectDot() const { return m_pSelectDot; }
    /// The player's diamonds as shown.
    zen::LabelFixedWidth* getJewelLabel() const { return m_pJewelLabel; }
    /// The info panel.
    zen::Scale9Sprite* getInfoPanel() const { return m_pInfoPanel; }
    /// Name picture in the panel.
    zen::Sprite* getNamePicture() const { return m_pNamePicture; }
    /// Ability text in the panel.
    zen::LabelTrueType* getAbilityLabel() const { return m_pAbilityLabel; }
    /// Introduction text in the panel.
    zen::LabelTrueType* getIntroduceLabel() const { return m_pIntroduceLabel; }
    /// Bullet frame.
    zen::Sprite* getBulletFrame() const { return m_pBulletFrame; }
    /// Bullet picture in the frame.
    zen::Sprite* getBulletPicture() const { return m_pBulletPicture; }
    /// Bullet level in the frame (level + 1).
    zen::LabelFixedWidth* getBulletLevelLabel() const { return m_pBulletLevel; }
    /// File of the bullet picture shown ("game/bullet/bullet%d_%d.webp" filled in).
    const std::string& getBulletPictureFile() const { return m_strBulletFile; }

    /// Use create(); public for the engine's two-phase construction.
    CSelectActor() = default;

private:
    bool buildLayout();
    bool buildButtons(zen::Node* container);
    bool buildInfoPanel(zen::Node* container);
    void loadHeroTexts();
    /// Shows the name, bullet picture and bullet level of hero `index`.
    bool showHeroDetails(int index);

    int m_nViewedIndex = -1;              ///< hero shown
    bool m_bFormationRequested = false;   ///< formation button pressed on this screen
    bool m_bSheetLoaded = false;          ///< the sheet is ours to unload
    bool m_bObserving = false;            ///< registered for "diamond_change"
    std::string m_aAbility[kHeroCount];   ///< ability texts by hero
    std::string m_aIntroduce[kHeroCount]; ///< introduction texts by hero
    std::string m_strBulletFile;          ///< bullet picture shown

    zen::LayerColor* m_pContainer = nullptr;         ///< child: everything but the backdrop
    zen::Sprite* m_pHeroPicture = nullptr;           ///< child of the container (fading ones remove themselves)
    zen::MenuItem* m_pBackButton = nullptr;          ///< child of the menu
    zen::MenuItem* m_pFormationButton = nullptr;     ///< child of the menu
    zen::Sprite* m_pFormationTip = nullptr;          ///< child of the container
    zen::Scale9Sprite* m_pFormationFrame = nullptr;  ///< child of the container
    zen::MenuItem* m_pLeftArrow = nullptr;           ///< child of the menu
    zen::MenuItem* m_pRightArrow = nullptr;          ///< child of the menu
    zen::MenuItem* m_pSelectButton = nullptr;        ///< child of the menu
    zen::MenuItem* m_pBuyButton = nullptr;           ///< child of the menu
    zen::MenuItem* m_pAddJewelButton = nullptr;      ///< child of the menu
    zen::Sprite* m_aDots[kHeroCount] = {};           ///< children of the layer
    zen::Sprite* m_pSelectDot = nullptr;             ///< child of the layer
    zen::LabelFixedWidth* m_pJewelLabel = nullptr;   ///< child of the diamond pan
    zen::Scale9Sprite* m_pInfoPanel = nullptr;       ///< child of the container
    zen::Sprite* m_pNamePicture = nullptr;           ///< child of the panel
    zen::LabelTrueType* m_pAbilityLabel = nullptr;   ///< child of the panel
    zen::LabelTrueType* m_pIntroduceLabel = nullptr; ///< child of the panel
    zen::Sprite* m_pBulletFrame = nullptr;           ///< child of the container
    zen::Sprite* m_pBulletPicture = nullptr;         ///< child of the bullet frame
    zen::LabelFixedWidth* m_pBulletLevel = nullptr;  ///< child of the bullet frame
};
