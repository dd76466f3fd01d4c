#pragma once
// The attribute change: four bullet attributes for 25 diamonds each, with a page that explains them.

#include "engine/base/RefPtr.h"
#include "game/data/GameEnums.h"
#include "game/ui/CModalLayer.h"

namespace zen {
class LabelTrueType;
class MenuItem;
class Sprite;
} // namespace zen
class CIntensify;

/// A pop-up on the running scene (z 10, above the upgrade panel that opened it). A button asks
/// with the "attr_change_tip" box; ok spends the diamonds and stores the attribute for the main hero.
class CAttribute : public CModalLayer {
public:
    /// Diamonds one change costs, also for the attribute the hero already has.
    static constexpr int kChangePrice = 25;
    /// Attributes offered (fire, water, electricity, dark).
    static constexpr int kChoiceCount = 4;
    /// Z-order on the running scene.
    static constexpr int kZOrder = 10;
    /// Sprite sheet of the attribute panel and its description page.
    static constexpr const char* kSheetFile = "ui/attribute/attribute.plist";

    /// The panel, not yet shown. Autoreleased; null when a picture is missing.
    static CAttribute* create();
    /// Loads the sheet (unless already loaded) and builds the panel.
    bool init() override;
    /// Stops observing and unloads the sheet if this panel loaded it.
    ~CAttribute() override;

    /// The upgrade panel whose attribute item follows the change (retained; may be null).
    void setIntensifyPtr(CIntensify* owner);
    CIntensify* getIntensifyPtr() const { return m_pOwner.get(); }

    /// An attribute button (tag 0..3 for fire, water, electricity, dark): asks for the change.
    void menu_choose(zen::Ref* sender);
    /// Ok of the tip box: spends the diamonds and stores the attribute, or opens the diamond screen.
    void confirmChange(zen::Ref* sender);
    /// The info button: opens the description page.
    void menu_describe(zen::Ref* sender);
    /// The close button: removes the panel.
    void menu_close(zen::Ref* sender);
    /// Observer of "diamond_change": the diamond label shows the archive's diamonds.
    void onDiamondChange(zen::Ref* sender);

    /// The attribute last chosen (BULLET_ATTR_NONE before a choice).
    BulletAttr getChosenAttr() const { return m_eChosen; }
    /// Diamond label.
    zen::LabelTrueType* getDiamondLabel() const { return m_pDiamondLabel; }
    /// Introduction label.
    zen::LabelTrueType* getIntroLabel() const { return m_pIntroLabel; }
    /// Button `i` (0..3), or null.
    zen::MenuItem* getChoiceButton(int i) const;
    /// The info button.
    zen::MenuItem* getDescribeButton() const { return m_pDescribeButton; }
    /// The close button.
    zen::MenuItem* getCloseButton() const { return m_pCloseButton; }

    /// Use create(); public for the engine's two-phase construction.
    CAttribute() = default;

private:
    void refreshDiamond();

    zen::RefPtr<CIntensify> m_pOwner;              ///< upgrade panel to tell about a change
    BulletAttr m_eChosen = BULLET_ATTR_NONE;       ///< attribute being chosen
    bool m_bSheetLoaded = false;                   ///< this panel loaded the sheet
    bool m_bObserving = false;                     ///< registered for "diamond_change"
    zen::LabelTrueType* m_pDiamondLabel = nullptr; ///< child of the diamond counter
    zen::LabelTrueType* m_pIntroLabel = nullptr;   ///< child of the introduction box
    zen::MenuItem* m_aChoices[kChoiceCount] = {};  ///< children of the menu
    zen::MenuItem* m_pDescribeButton = nullptr;    ///< child of the menu
    zen::MenuItem* m_pCloseButton = nullptr;       ///< child of the menu
};
