#pragma once
// The confirmation box of one level-up: the ability's value now and after, the price, the gold.

#include <string>

#include "engine/base/RefPtr.h"
#include "game/data/GameEnums.h"
#include "game/ui/CBackClosable.h"
#include "game/ui/CModalLayer.h"

namespace zen {
class LabelTrueType;
class MenuItem;
class Sprite;
} // namespace zen
class CIntensify;

/// A pop-up over the upgrade panel (z 11 on the running scene). Yes levels the slot up through
/// the panel and stays open to show the new values; it closes when the panel refuses the level-up.
class IntensifyMsgBox : public CModalLayer, public CBackClosable {
public:
    /// Button tags handled by menu_callFun.
    enum ButtonTag : int {
        TAG_ADD = 0, ///< the gold purchase screen
        TAG_NO = 1,  ///< close the box
        TAG_YES = 2, ///< level up
    };

    /// The box of `slot` with its texts and values; `tag` becomes the node's tag. Autoreleased;
    /// null when a picture is missing.
    static IntensifyMsgBox* create(int tag, const std::string& title, const std::string& body, CIntensify* owner,
                                   int slot, float current, float next, float price, AdvanceType type);
    /// Builds the box.
    bool init(int tag, const std::string& title, const std::string& body, CIntensify* owner, int slot, float current,
              float next, float price, AdvanceType type);
    /// Stops observing and lets the panel forget this box.
    ~IntensifyMsgBox() override;

    /// Add, No and Yes, told apart by tag.
    void menu_callFun(zen::Ref* sender);
    /// The back key presses No.
    bool closeByBackKey() override { return pressButton(m_pNoButton); }
    /// Re-reads the three values from the panel and shows them with the gold.
    void updateLevelShow();
    /// Observer of "gold_change": the gold label shows the archive's gold.
    void onGoldChange(zen::Ref* sender);

    /// The slot the box levels up.
    int getSlot() const { return m_nSlot; }
    /// The ability of the slot.
    AdvanceType getAdvanceType() const { return m_eType; }
    /// Value now, as shown.
    float getCurrentValue() const { return m_fCurrent; }
    /// Value after the level-up, as shown.
    float getNextValue() const { return m_fNext; }
    /// Price of the level-up, as shown (gold).
    float getPrice() const { return m_fPrice; }
    /// The panel that owns the box.
    CIntensify* getOwner() const { return m_pOwner.get(); }

    /// Gold label.
    zen::LabelTrueType* getGoldLabel() const { return m_pGoldLabel; }
    /// Price label.
    zen::LabelTrueType* getPriceLabel() const { return m_pPriceLabel; }
    /// Current value label.
    zen::LabelTrueType* getCurrentLabel() const { return m_pCurrentLabel; }
    /// Next value label.
    zen::LabelTrueType* getNextLabel() const { return m_pNextLabel; }
    /// Title label.
    zen::LabelTrueType* getTitleLabel() const { return m_pTitleLabel; }
    /// Body label.
    zen::LabelTrueType* getBodyLabel() const { return m_pBodyLabel; }
    /// The Add button.
    zen::MenuItem* getAddButton() const { return m_pAddButton; }
    /// The No button.
    zen::MenuItem* getNoButton() const { return m_pNoButton; }
    /// The Yes button.
    zen::MenuItem* getYesButton() const { return m_pYesButton; }

    /// Use create(); public for the engine's two-phase construction.
    IntensifyMsgBox() = default;

private:
    void showValues();

    zen::RefPtr<CIntensify> m_pOwner;              ///< the panel; kept alive while the box is open
    int m_nSlot = 0;                               ///< slot index
    float m_fCurrent = 0.f;                        ///< value now
    float m_fNext = 0.f;                           ///< value after the level-up
    float m_fPrice = 0.f;                          ///< price (gold)
    AdvanceType m_eType = ADVANCE_BULLET;          ///< ability
    bool m_bObserving = false;                     ///< registered for "gold_change"
    zen::LabelTrueType* m_pGoldLabel = nullptr;    ///< child of the gold counter
    zen::LabelTrueType* m_pPriceLabel = nullptr;   ///< child of the background
    zen::LabelTrueType* m_pCurrentLabel = nullptr; ///< child of the background
    zen::LabelTrueType* m_pNextLabel = nullptr;    ///< child of the background
    zen::LabelTrueType* m_pTitleLabel = nullptr;   ///< child of the background
    zen::LabelTrueType* m_pBodyLabel = nullptr;    ///< child of the background
    zen::MenuItem* m_pAddButton = nullptr;         ///< child of the menu
    zen::MenuItem* m_pNoButton = nullptr;          ///< child of the menu
    zen::MenuItem* m_pYesButton = nullptr;         ///< child of the menu
};
