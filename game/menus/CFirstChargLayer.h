#pragma once
// The first-charge offer: a one-time real-money pack, then a gift the player collects here.

#include <string>

#include "engine/base/Color.h"
#include "game/ui/CBackClosable.h"
#include "game/ui/CModalLayer.h"
#include "game/ui/CMsgBox.h"

namespace zen {
class LabelTrueType;
class MenuItem;
class Sprite;
} // namespace zen

/// A pop-up that follows the archive's first-charge state: 0 offers the charge (host pack 6),
/// 1 offers the gift, 2 shows the gift as taken. The game shop adds it on top of itself.
class CFirstChargLayer : public CModalLayer, public CBackClosable {
public:
    /// Host charge pack of the offer.
    static constexpr int kChargePack = 6;
    /// The number the two charge boxes show.
    static constexpr int kChargeAmount = 2;
    /// Diamonds the onChargeDone fallback grants when it still finds the state 0.
    static constexpr int kChargeDoneDiamonds = 2;
    /// The gift: diamonds, gold, power (allowed above the full stock).
    static constexpr int kGiftDiamonds = 3;
    static constexpr int kGiftGold = 5000;
    static constexpr int kGiftPower = 6;
    /// The gift's props: skill beams, slow-downs, sprints.
    static constexpr int kGiftLight = 5;
    static constexpr int kGiftDecelerate = 1;
    static constexpr int kGiftSprint = 1;
    /// Channel whose state-0 button shows the host's price.
    static constexpr const char* kPriceChannel = "Huawei";
    /// Colour of the price on that button.
    static constexpr zen::Color3B kPriceColor{102, 51, 0};
    /// The dimming over the screen below.
    static constexpr zen::Color4B kDimColor{0, 0, 0, 190};
    /// Posted once the gift is taken, with the offer's parent as its object (null when detached).
    /// The game shop observes it and refreshes itself (updateData) when the object is the shop.
    static constexpr const char* kRewardTakenNotification = "first_charge_done";

    /// The offer. Autoreleased; null when a picture is missing.
    static CFirstChargLayer* create();
    bool init() override;
    /// Stops observing.
    ~CFirstChargLayer() override;

    /// Shows the one button that matches the first-charge state.
    void updateButtonState();
    /// Observer of "diamond_change": updateButtonState.
    void onDiamondChange(zen::Ref* sender);
    /// The state-0 button: asks twice, then starts the host's charge of pack 6.
    void onPopUpAlert(zen::Ref* sender);
    /// First box answered "purchase": asks once more.
    void onChargeConfirm(zen::Ref* sender);
    /// Second box answered "purchase": starts the charge.
    void onChargeConfirmAgain(zen::Ref* sender);
    /// The charge succeeded (the bridge already moved the state to 1): refreshes the buttons.
    void onChargeDone();
    /// The state-1 button: grants the gift, saves, moves the state to 2 and posts
    /// kRewardTakenNotification.
    void onReward(zen::Ref* sender);
    /// The close button: removes the offer.
    void menu_close(zen::Ref* sender);
    /// The back key presses the close button.
    bool closeByBackKey() override { return pressButton(m_pCloseButton); }

    /// Button of first-charge state 0, 1 or 2 (null otherwise).
    zen::MenuItem* getStateButton(int state) const;
    /// The host's price on the state-0 button (only on the price channel), or null.
    zen::LabelTrueType* getPriceLabel() const { return m_pPriceLabel; }
    /// The offer's text.
    zen::LabelTrueType* getTipLabel() const { return m_pTipLabel; }
    /// The close button.
    zen::MenuItem* getCloseButton() const { return m_pCloseButton; }

    /// Use create(); public for the engine's two-phase construction.
    CFirstChargLayer() = default;

private:
    void showBox(const std::string& text, MsgButtonType left, MsgButtonType right,
                 void (CFirstChargLayer::*onRight)(zen::Ref*));

    bool m_bObserving = false;                   ///< registered for "diamond_change"
    zen::MenuItem* m_aButtons[3] = {};           ///< children of the menu, by state
    zen::LabelTrueType* m_pPriceLabel = nullptr; ///< child of the state-0 button
    zen::LabelTrueType* m_pTipLabel = nullptr;   ///< child of the panel
    zen::MenuItem* m_pCloseButton = nullptr;     ///< child of the menu
};
