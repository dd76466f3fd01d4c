#pragma once
// The revive offer after the hero's death, and the end of the run when it is declined: the
// run's results and records go into the archive, which is saved, and the closing scene opens.

#include "engine/base/Color.h"
#include "game/ui/CModalLayer.h"

namespace zen {
class LabelFixedWidth;
class Sprite;
class Touch;
} // namespace zen
class CMenuItemSimple;

/// Hidden on the game scene beside the game layer (z 14, above the HUD). Shown, it dims the
/// run, takes every touch for its menu (leaving them to a purchase screen or message box opened
/// above it) and counts 5 … 0 once a second from when its board shows; the tick after 0 ends the run. kReviveCost diamonds, or a rewarded video
/// watched meanwhile, revive the hero instead. The layer may be shown kReviveCount times in the
/// life of its game scene; the death after that ends the run at once.
class CReviveLayer : public CModalLayer {
public:
    /// Sprite sheet of the offer's pictures (loaded while the layer lives).
    static constexpr const char* kSheetFile = "game/ui/revive.plist";
    /// The dimming over the frozen run.
    static constexpr zen::Color4B kDimColor{0, 0, 0, 100};
    /// Offers one game scene may make.
    static constexpr int kReviveCount = 5;
    /// First figure of the countdown.
    static constexpr int kCountdownStart = 5;
    /// Seconds between two figures of the countdown.
    static constexpr float kCountdownInterval = 1.f;
    /// Diamonds a revive costs.
    static constexpr int kReviveCost = 2;
    /// Scale of the two countdown labels.
    static constexpr float kCountdownScale = 0.7f;

    /// The offer, hidden. Autoreleased; null (logged) when a picture or font is missing.
    static CReviveLayer* create();
    /// Builds the board, its buttons and labels; observes rewarded videos and diamond changes.
    bool init() override;
    /// Stops observing and unloads the sheet.
    ~CReviveLayer() override;

    /// Opens the offer; with no offer left, ends the run at once. Nothing while already shown.
    void show();
    /// show(), with the board held back `boardDelay` seconds while the hero's explosion plays;
    /// the offer holds the touches at once and its countdown starts when the board shows.
    void showAfter(float boardDelay);
    /// Starts the countdown ticks (when the board shows).
    void startCountdown();
    /// Continues the run: the hero is revived where it fell, the run resumes, the offer closes.
    void revive();
    /// Ends the run (once): writes the results and records, saves, opens the closing scene.
    void endGame();
    /// One second of the countdown; stands still while diamonds are being bought.
    void countdownTick(float dt);

    /// The revive button: spends kReviveCost diamonds and revives, or opens the diamond screen.
    void onRevive(zen::Ref* sender);
    /// The cancel button: ends the run.
    void onCancel(zen::Ref* sender);
    /// The diamond button beside the count: opens the diamond purchase screen.
    void onPurchase(zen::Ref* sender);
    /// Observer of "reward_video_done": revives the hero while the offer is open.
    void onVideoReviveDone(zen::Ref* sender);
    /// Observer of "diamond_change": shows the player's diamonds.
    void onDiamondChange(zen::Ref* sender);

    /// Leaves the touch to a purchase screen, message box or charging overlay shown above it.
    bool onTouchBegan(zen::Touch* touch) override;
    /// True while diamonds are being bought above the offer (the countdown stands still).
    static bool isPurchaseInProgress();

    /// Offers left in this game scene.
    int getReviveCount() const { return m_nReviveCount; }
    /// Seconds left in the current offer.
    int getCountdown() const { return m_nCountdown; }
    /// True once endGame has run.
    bool isEnded() const { return m_bEnded; }
    /// True while the countdown runs.
    bool isCountingDown() const;
    /// True while the offer is open with its board on screen, so its buttons can be pressed.
    bool isBoardShown() const;

    /// The board (everything else is its child).
    zen::Sprite* getBoard() const { return m_pBoard; }
    /// The revive button.
    CMenuItemSimple* getReviveButton() const { return m_pReviveButton; }
    /// The cancel button.
    CMenuItemSimple* getCancelButton() const { return m_pCancelButton; }
    /// The diamond button beside the count.
    CMenuItemSimple* getPurchaseButton() const { return m_pPurchaseButton; }
    /// The countdown figure.
    zen::LabelFixedWidth* getCountdownLabel() const { return m_pCountdownLabel; }
    /// Offers left, as they were before this one.
    zen::LabelFixedWidth* getReviveCountLabel() const { return m_pReviveCountLabel; }
    /// The player's diamonds.
    zen::LabelFixedWidth* getDiamondLabel() const { return m_pDiamondLabel; }

    /// Use create(); public for the engine's two-phase construction.
    CReviveLayer() = default;

private:
    bool buildBoard();
    void refreshDiamondLabel();

    int m_nReviveCount = kReviveCount;                   ///< offers left in this game scene
    int m_nCountdown = 0;                                ///< seconds left in the current offer
    bool m_bEnded = false;                               ///< the run has been ended and written
    bool m_bSheetLoaded = false;                         ///< the sheet was loaded by this layer
    bool m_bObserving = false;                           ///< registered for the notifications
    zen::Sprite* m_pBoard = nullptr;                     ///< child
    CMenuItemSimple* m_pReviveButton = nullptr;          ///< child of the menu
    CMenuItemSimple* m_pCancelButton = nullptr;          ///< child of the menu
    CMenuItemSimple* m_pPurchaseButton = nullptr;        ///< child of the menu
    zen::LabelFixedWidth* m_pCountdownLabel = nullptr;   ///< child of the board
    zen::LabelFixedWidth* m_pReviveCountLabel = nullptr; ///< child of the board
    zen::LabelFixedWidth* m_pDiamondLabel = nullptr;     ///< child of the board
};
