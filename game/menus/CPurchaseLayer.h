#pragma once
// The purchase screen: six packs of power, gold or diamonds. Power and gold cost diamonds;
// diamonds cost real money through the host's charge service.

#include <string>

#include "engine/base/Color.h"
#include "game/data/GameEnums.h"
#include "game/ui/CBackClosable.h"
#include "game/ui/CModalLayer.h"
#include "game/ui/CMsgBox.h"

namespace zen {
class LabelTrueType;
class MenuItem;
class Node;
class Sprite;
} // namespace zen

/// A purchase pop-up over the running scene. Any number may be open at once; a process-wide
/// counter tells whether one is (the revive offer holds its countdown meanwhile).
class CPurchaseLayer : public CModalLayer, public CBackClosable {
public:
    /// One pack of the sale table; amounts and costs are texts, read as numbers where needed.
    struct SaleItem {
        const char* amount; ///< units granted (power points, gold or diamonds)
        const char* cost;   ///< diamonds for power and gold; money in the local currency for diamonds
        const char* badge;  ///< bonus badge picture, or null
    };

    /// Packs per screen.
    static constexpr int kItemCount = 6;
    /// Number of sale types (power, gold, diamonds).
    static constexpr int kSaleTypeCount = 3;
    /// The sale table, by SaleType then item.
    static const SaleItem kSaleTable[kSaleTypeCount][kItemCount];
    /// Sprite sheet of the purchase screens' pictures (also used by the first-charge offer).
    static constexpr const char* kSheetFile = "ui/purchase/purchase.plist";
    /// Gold granted for each rewarded video watched while a screen is open.
    static constexpr int kRewardVideoGold = 100;
    /// The dimming over the screen below.
    static constexpr zen::Color4B kDimColor{0, 0, 0, 190};

    /// Without `warn`: opens the screen of `type` over the running scene. With `warn`: first asks
    /// with the "gear_err", "coin_err" or "diamond_err" box; ok opens the screen, cancel nothing.
    static void show(SaleType type, bool warn);
    /// A screen of `type`, not yet shown. Autoreleased; null when a picture is missing.
    static CPurchaseLayer* create(SaleType type);
    /// True while at least one purchase screen exists.
    static bool isShowed();
    /// Number of purchase screens that exist.
    static int getShowCount();
    /// Amount of a pack as a number (0 outside the table).
    static int itemAmount(SaleType type, int item);
    /// Cost of a pack as a whole number (diamonds for power and gold; 0 outside the table).
    static int itemCost(SaleType type, int item);

    /// Adds the screen to the running scene at the top z-order, unless it already has a parent.
    void show();

    /// Builds the screen of `type`.
    bool init(SaleType type);

    /// A pack's button: buys (power), asks then buys (gold) or starts the charge dialogue (diamonds).
    void menu_callFun(zen::Ref* sender);
    /// The add button of the power and gold screens: opens the diamond screen.
    void menu_add(zen::Ref* sender);
    /// The close button: removes the screen.
    void menu_close(zen::Ref* sender);
    /// The back key presses the close button.
    bool closeByBackKey() override { return pressButton(m_pCloseButton); }
    /// First charge box answered "purchase": asks once more.
    void onChargeConfirm(zen::Ref* sender);
    /// Second charge box answered "purchase": starts the host's charge of the pack.
    void onChargeConfirmAgain(zen::Ref* sender);
    /// Gold box answered ok: takes the diamonds and grants the gold.
    void onConfirmBuyGold(zen::Ref* sender);
    /// Observer of "diamond_change" and "gold_change": refreshes the diamond label.
    void onDiamondChange(zen::Ref* sender);
    /// Observer of "reward_video_done": adds kRewardVideoGold gold and saves.
    void onRewardVideoDone(zen::Ref* sender);

    /// The screen's sale type.
    SaleType getSaleType() const { return m_eType; }
    /// Index of the pack last pressed (-1 before the first press).
    int getLastItem() const { return m_nLastItem; }
    /// The player's diamonds as shown.
    zen::LabelTrueType* getDiamondLabel() const { return m_pDiamondLabel; }
    /// Button of pack `item`, or null.
    zen::MenuItem* getItemButton(int item) const;
    /// Amount text of pack `item`, or null.
    zen::LabelTrueType* getAmountLabel(int item) const;
    /// Price text of pack `item`, or null.
    zen::LabelTrueType* getPriceLabel(int item) const;
    /// Badge of pack `item`, or null when it has none.
    zen::Sprite* getBadge(int item) const;
    /// The add button (null on the diamond screen).
    zen::MenuItem* getAddButton() const { return m_pAddButton; }
    /// The close button.
    zen::MenuItem* getCloseButton() const { return m_pCloseButton; }

    /// Raises the screen counter; use create().
    CPurchaseLayer();
    /// Lowers the screen counter (not below 0) and stops observing.
    ~CPurchaseLayer() override;

private:
    struct ItemView {
        zen::MenuItem* button = nullptr;      ///< child of the menu
        zen::LabelTrueType* amount = nullptr; ///< child of the amount frame
        zen::LabelTrueType* price = nullptr;  ///< child of the item frame
        zen::Sprite* badge = nullptr;         ///< child of the item frame
    };

    bool buildItem(int item, zen::Node* background, zen::Node* menu);
    void refreshDiamondLabel();
    /// Shows a message box with the screen as target.
    void showBox(const std::string& text, MsgButtonType left, MsgButtonType right,
                 void (CPurchaseLayer::*onRight)(zen::Ref*));

    SaleType m_eType = SALE_POWER;                 ///< which packs are sold
    int m_nLastItem = -1;                          ///< pack last pressed
    bool m_bObserving = false;                     ///< registered for the notifications
    zen::LabelTrueType* m_pDiamondLabel = nullptr; ///< child of the diamond counter
    zen::MenuItem* m_pAddButton = nullptr;         ///< child of the menu
    zen::MenuItem* m_pCloseButton = nullptr;       ///< child of the menu
    ItemView m_aItems[kItemCount];                 ///< the six packs
};
