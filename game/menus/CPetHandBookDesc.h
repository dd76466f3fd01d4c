#pragma once
// The handbook's description card of one collected pet.

#include <vector>

#include "game/ui/CModalLayer.h"

namespace zen {
class LabelTrueType;
class MenuItem;
class Ref;
class Sprite;
} // namespace zen

/// A pop-up card for the archive's temporary selected pet: its picture, name, type, the
/// attributes its kind can have and its description.
class CPetHandBookDesc : public CModalLayer {
public:
    /// Attribute icons per row.
    static constexpr int kAttrColumns = 3;

    /// The card of the temporary selected pet. Autoreleased; null when that pet is not owned or
    /// a picture is missing.
    static CPetHandBookDesc* create();
    bool init() override;
    /// Unloads the sheet.
    ~CPetHandBookDesc() override;
    /// Adds the card to the running scene at z-order 10.
    void show();

    /// The close button: removes the card.
    void menu_close(zen::Ref* sender);

    /// The pet shown.
    int getPetId() const { return m_nPetId; }
    /// The name, type and description texts.
    zen::LabelTrueType* getNameLabel() const { return m_pName; }
    zen::LabelTrueType* getTypeLabel() const { return m_pType; }
    zen::LabelTrueType* getDescLabel() const { return m_pDesc; }
    /// The attribute icons, in the order of the pet kind's attributes.
    const std::vector<zen::Sprite*>& getAttrIcons() const { return m_vAttrIcons; }
    /// The rarity icon, or null for a normal pet.
    zen::Sprite* getRarityIcon() const { return m_pRarity; }
    /// The close button.
    zen::MenuItem* getCloseButton() const { return m_pCloseItem; }

    /// Use create(); public for the engine's two-phase construction.
    CPetHandBookDesc() = default;

private:
    bool m_bSheetLoaded = false;            ///< the handbook's sheet is loaded
    int m_nPetId = 0;                       ///< pet shown
    zen::LabelTrueType* m_pName = nullptr;  ///< child of the information frame
    zen::LabelTrueType* m_pType = nullptr;  ///< child of the information frame
    zen::LabelTrueType* m_pDesc = nullptr;  ///< child of the description frame
    std::vector<zen::Sprite*> m_vAttrIcons; ///< children of the information frame
    zen::Sprite* m_pRarity = nullptr;       ///< child of the picture frame
    zen::MenuItem* m_pCloseItem = nullptr;  ///< child of the menu
};
