#pragma once
// The upgrade panel: raises the current hero's abilities with gold, one level at a time, and
// leads to the attribute change. Its second mode lists the blessings, read only.

#include <string>

#include "engine/base/RefPtr.h"
#include "game/data/GameEnums.h"
#include "game/ui/CModalLayer.h"

namespace zen {
class LabelTrueType;
class Menu;
class MenuItem;
class Node;
class Scene;
class Sprite;
} // namespace zen
class IntensifyMsgBox;

/// A full-screen pop-up on the running scene (z 10). In the upgrade mode slots 0 to 3 hold the
/// hero's upgradable abilities and slot 4 the attribute item; every level-up is charged and saved
/// at once.
class CIntensify : public CModalLayer {
public:
    /// What the panel shows.
    enum _IntensifyType : int {
        INTENSIFY_UPGRADE = 0, ///< the hero's upgrades and the attribute item
        INTENSIFY_BLESS = 1,   ///< the six blessing descriptions
    };
    /// Icon, title and body of one item.
    struct ItemText {
        std::string icon;    ///< sprite-frame name ("TheIcon")
        std::string desc;    ///< title
        std::string content; ///< body
    };
    /// One upgrade slot: the ability it raises and its advance row's numbers.
    struct SlotData {
        AdvanceType type = ADVANCE_BULLET; ///< ability
        float base2 = 0.f;                 ///< value at level 0
        float advance2 = 0.f;              ///< value added per level
        float initConsume = 0.f;           ///< price of the first level-up (gold)
        float consumeInc = 0.f;            ///< price added per level (gold)
    };

    /// Upgrade slots (slot kAttributeSlot is the attribute item).
    static constexpr int kSlotCount = 4;
    /// Slot index of the attribute item.
    static constexpr int kAttributeSlot = 4;
    /// Item text records (six blessings, or four slots and the attribute item).
    static constexpr int kItemCount = 6;
    /// Level points drawn per slot; levels above show as full.
    static constexpr int kPointCount = 8;
    /// Z-order of the panel on the running scene.
    static constexpr int kZOrder = 10;
    /// Z-order of the confirmation box on the running scene.
    static constexpr int kMsgBoxZOrder = 11;
    /// Sprite sheet of the panel's and the box's pictures.
    static constexpr const char* kSheetFile = "ui/intensify/intensify.plist";
    /// The item texts, attribute descriptions and blessing texts.
    static constexpr const char* kTextFile = "ui/intensify/staticData.plist";
    /// Frame names of the attribute icons, by BulletAttr.
    static const char* const kAttrIcons[BULLET_ATTR_COUNT];

    /// The panel in `type` mode, not yet shown. Autoreleased; null when a picture is missing.
    static CIntensify* create(_IntensifyType type);
    /// A scene holding a blessing-mode panel. Autoreleased; null on failure.
    static zen::Scene* scene();
    /// Adds the panel to the running scene at kZOrder, unless it already has a parent.
    void show();

    /// Builds the panel of `type`.
    bool init(_IntensifyType type);
    /// Stops observing and unloads the sheet.
    ~CIntensify() override;

    /// One level-up of `slot` (charged with the unclamped level's price, saved).
    void updateLevel(int slot);
    /// Current value, next value and price of `slot` into out3; false (zeros) outside 0..3.
    bool getIntensifyData(int slot, float* out3) const;
    /// The attribute item shows `attr`'s icon and description.
    void changeAttribute(int attr);

    /// An upgrade item: slot 4 opens the attribute panel, others the confirmation box.
    void menu_ATkFun(zen::Ref* sender);
    /// The add-gold button: the gold purchase screen.
    void menu_addGold(zen::Ref* sender);
    /// The close button: removes the panel.
    void menu_close(zen::Ref* sender);
    /// Observer of "gold_change": the gold label shows the archive's gold.
    void onGoldChange(zen::Ref* sender);

    /// The open confirmation box, or null.
    IntensifyMsgBox* getMsgBox() const { return m_pMsgBox; }
    /// Called by a box that closes: forgets it when it is the open one.
    void forgetMsgBox(IntensifyMsgBox* box);

    /// The panel's mode.
    _IntensifyType getType() const { return m_eType; }
    /// Number of upgrade slots filled (0..4).
    int getSlotUsed() const { return m_nSlotUsed; }
    /// Numbers of `slot` (slot 0 for an index outside 0..3).
    const SlotData& getSlotData(int slot) const;
    /// Text record `index` (record 0 outside 0..5).
    const ItemText& getItemText(int index) const;
    /// Blessing page heading text.
    const std::string& getBlessingViewDesc() const { return m_strBlessingViewDesc; }
    /// Description of attribute `attr` ("" outside 0..4).
    const std::string& getAttrDesc(int attr) const;

    /// Gold label (null in the blessing mode).
    zen::LabelTrueType* getGoldLabel() const { return m_pGoldLabel; }
    /// The menu of the panel's buttons.
    zen::Menu* getMenu() const { return m_pMenu; }
    /// The close button.
    zen::MenuItem* getCloseButton() const { return m_pCloseButton; }
    /// The add-gold button (null in the blessing mode).
    zen::MenuItem* getAddGoldButton() const { return m_pAddGoldButton; }
    /// Item button of `slot` 0..4, or null.
    zen::MenuItem* getSlotItem(int slot) const;
    /// Price label of `slot` 0..3, or null.
    zen::LabelTrueType* getPriceLabel(int slot) const;
    /// Coin icon of `slot` 0..3, or null.
    zen::Sprite* getCoinIcon(int slot) const;
    /// Level point `i` of `slot`, or null.
    zen::Sprite* getLevelPoint(int slot, int i) const;
    /// Title label of item `index` (slots, or blessings), or null.
    zen::LabelTrueType* getTitleLabel(int index) const;
    /// Icon of the attribute item.
    zen::Sprite* getAttrIcon() const { return m_pAttrIcon; }
    /// Description label of the attribute item.
    zen::LabelTrueType* getAttrDescLabel() const { return m_pAttrDescLabel; }
    /// Attribute shown by the attribute item.
    int getShownAttribute() const { return m_nShownAttr; }
    /// The panel's background.
    zen::Sprite* getBackground() const { return m_pBackground; }

    /// Use create(); public for the engine's two-phase construction.
    CIntensify() = default;

private:
    struct SlotView {
        zen::MenuItem* item = nullptr;         ///< child of the menu
        zen::LabelTrueType* title = nullptr;   ///< child of the frame
        zen::LabelTrueType* price = nullptr;   ///< child of the frame
        zen::Sprite* coin = nullptr;           ///< child of the frame
        zen::Sprite* points[kPointCount] = {}; ///< children of the frame
    };

    bool loadTexts();
    bool buildCommon();
    bool initIntensify();
    bool initBless();
    bool buildSlot(int slot, int cell);
    bool buildAttributeItem(int cell);
    /// The item frame of grid cell `cell` (two columns, three rows) at `top` fraction of the height.
    zen::Sprite* makeFrame(int cell, float top, float rowStep, float scale);
    /// Shows the price of a slot at level `level` (clamped), or the max text.
    void showPrice(int slot, int level);
    void refreshGold();

    _IntensifyType m_eType = INTENSIFY_UPGRADE; ///< mode
    ItemText m_aItems[kItemCount];              ///< item texts
    SlotData m_aSlots[kSlotCount];              ///< upgrade slots
    int m_nSlotUsed = 0;                        ///< slots filled
    std::string m_strBlessingViewDesc;          ///< blessing page heading
    std::string m_aAttrDesc[BULLET_ATTR_COUNT]; ///< attribute descriptions
    std::string m_strAttrTitle;                 ///< title of the attribute item
    bool m_bSheetLoaded = false;                ///< the sheet is ours to unload
    bool m_bObserving = false;                  ///< registered for "gold_change"
    int m_nShownAttr = 0;                       ///< attribute the attribute item shows

    zen::Sprite* m_pBackground = nullptr;                ///< child
    zen::Menu* m_pMenu = nullptr;                        ///< child of the background (also the model menu)
    zen::LabelTrueType* m_pGoldLabel = nullptr;          ///< child of the gold counter
    zen::MenuItem* m_pCloseButton = nullptr;             ///< child of the menu
    zen::MenuItem* m_pAddGoldButton = nullptr;           ///< child of the menu
    SlotView m_aViews[kSlotCount];                       ///< upgrade slots' widgets
    zen::MenuItem* m_pAttrItem = nullptr;                ///< child of the menu
    zen::Sprite* m_pAttrIcon = nullptr;                  ///< child of the attribute item
    zen::LabelTrueType* m_pAttrDescLabel = nullptr;      ///< child of the attribute frame
    zen::LabelTrueType* m_pAttrTitle = nullptr;          ///< child of the attribute frame
    zen::LabelTrueType* m_aBlessTitles[kItemCount] = {}; ///< children of the blessing frames
    IntensifyMsgBox* m_pMsgBox = nullptr; ///< open box (it retains this panel and clears this on closing)
};
