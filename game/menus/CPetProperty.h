#pragma once
// The pet property screen: one pet's details and what can be done with it (follow on the left
// or the right, leave its slot, fuse, sell).

#include "game/app/CBaseLayer.h"
#include "game/data/GameEnums.h"

namespace zen {
class LabelTrueType;
class Menu;
class MenuItem;
class Node;
class ProgressTimer;
} // namespace zen
struct PetArchiveInfo;

/// Main layer of the pet property scene (SCENE_PET_PROPERTY), for the archive's temporary
/// selected pet. Every action saves and returns to the previous screen. Without that pet the
/// screen shows only its close button.
class CPetProperty : public CBaseLayer {
public:
    /// Sprite sheet of the screen's pictures.
    static constexpr const char* kSheetFile = "ui/petProperty/petProperty.plist";
    /// Gold a sold pet brings.
    static constexpr int kSalePrice = 1000;

    /// The screen. Autoreleased; null when a picture is missing.
    static CPetProperty* create();
    bool init() override;
    /// Unloads the sheet.
    ~CPetProperty() override;

    /// Puts the pet into the left slot (unless locked), saves, returns.
    void menu_leftSele(zen::Ref* sender);
    /// Puts the pet into the right slot (unless locked), saves, returns.
    void menu_rightSele(zen::Ref* sender);
    /// Empties the slot that holds the pet, saves, returns.
    void menu_releasePet(zen::Ref* sender);
    /// Asks whether to sell the pet.
    void menu_sale(zen::Ref* sender);
    /// The box's ok: the pet leaves its slot and the collection; kSalePrice gold when it left; saves, returns.
    void confirmSalePet(zen::Ref* sender);
    /// The pet fusion button: opens the fusion screen for this pet.
    void menu_petFusion(zen::Ref* sender);
    /// The skill fusion button: never enabled.
    void menu_skillFusion(zen::Ref* sender);
    /// The close button: the previous screen.
    void menu_close(zen::Ref* sender);

    /// Unique id of the pet shown (0 when there is none).
    int getPetId() const { return m_nPetId; }
    /// True when the pet sits in the left slot.
    bool isLeftPet() const { return m_bLeftPet; }
    /// The buttons; null when the screen does not offer them.
    zen::MenuItem* getLeftButton() const { return m_pLeftButton; }
    zen::MenuItem* getRightButton() const { return m_pRightButton; }
    zen::MenuItem* getReleaseButton() const { return m_pReleaseButton; }
    zen::MenuItem* getSaleButton() const { return m_pSaleButton; }
    zen::MenuItem* getPetFusionButton() const { return m_pPetFusionButton; }
    zen::MenuItem* getSkillFusionButton() const { return m_pSkillFusionButton; }
    zen::MenuItem* getCloseButton() const { return m_pCloseButton; }
    /// The experience bar and the texts, or null without a pet.
    zen::ProgressTimer* getExpBar() const { return m_pExpBar; }
    zen::LabelTrueType* getNumberLabel() const { return m_pNumberLabel; }
    zen::LabelTrueType* getLevelLabel() const { return m_pLevelLabel; }
    /// The menu of the screen's buttons.
    zen::Menu* getMenu() const { return m_pMenu; }

    /// Percent of the experience bar: exp × 100 / need, full when the level needs 0 or less.
    static float expPercent(int exp, int need);

    /// Use create(); public for the engine's two-phase construction.
    CPetProperty() = default;

private:
    bool initUi(const PetArchiveInfo& pet);
    bool initPanels(const PetArchiveInfo& pet, zen::Node* parent);
    bool initActions(const PetArchiveInfo& pet);
    zen::MenuItem* actionButton(const char* icon, const char* word, void (CPetProperty::*handler)(zen::Ref*));
    void putIntoSlot(PetFollowType slot);
    void leave();

    int m_nPetId = 0;        ///< the pet shown
    bool m_bLeftPet = false; ///< it sits in the left slot
    bool m_bSheetLoaded = false;
    zen::Menu* m_pMenu = nullptr;           ///< child
    zen::MenuItem* m_pLeftButton = nullptr; ///< children of the menu
    zen::MenuItem* m_pRightButton = nullptr;
    zen::MenuItem* m_pReleaseButton = nullptr;
    zen::MenuItem* m_pSaleButton = nullptr;
    zen::MenuItem* m_pPetFusionButton = nullptr;
    zen::MenuItem* m_pSkillFusionButton = nullptr;
    zen::MenuItem* m_pCloseButton = nullptr;
    zen::ProgressTimer* m_pExpBar = nullptr;
    zen::LabelTrueType* m_pNumberLabel = nullptr;
    zen::LabelTrueType* m_pLevelLabel = nullptr;
};
