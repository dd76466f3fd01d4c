#pragma once
// The lottery: ten prizes on a ring, a highlight that runs round and stops on the prize drawn,
// and a ticker of other players' wins along the top.

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/app/CBaseLayer.h"

namespace zen {
class LabelFixedWidth;
class LabelTrueType;
class LayerColor;
class MenuItem;
class Node;
class Ref;
class Sprite;
} // namespace zen
class CArchiveUtil;

/// The lottery scene's main layer. A draw is paid, drawn, granted and saved at once; the run of
/// the highlight and the flying prize only show what was won, so leaving at any moment keeps it.
class CLotteryLayer : public CBaseLayer {
public:
    /// Number of prizes on the ring.
    static constexpr int kPrizeCount = 10;
    /// Price of a draw by kind: 1000 gold (normal), 5 diamonds (advanced).
    static const int LotteryCost[2];
    /// Prize weights of the normal draw, by prize index.
    static const int NormalWeight[kPrizeCount];
    /// Prize weights of the advanced draw, by prize index.
    static const int AdvanceWeight[kPrizeCount];
    /// Shortest wait between two steps of the highlight (s).
    static constexpr float MinJumpDelay = 0.01f;
    /// Growth of the wait per slow step (s).
    static constexpr float JumpDelayInterval = 0.05f;
    /// Longest wait; a longer one lets the highlight stop on the prize (s).
    static constexpr float MaxJumpDelay = 0.5f;
    /// Height of the ticker strip (design units).
    static constexpr float RollHeight = 32.f;
    /// Number of phone-number prefixes of the ticker.
    static constexpr int kPhoneHeadCount = 29;
    /// Phone-number prefixes of the ticker's made-up winners.
    static const int PhoneNumHead[kPhoneHeadCount];
    /// Prize positions as fractions of the board, by prize index.
    static const zen::Vec2 LotteryPosition[kPrizeCount];
    /// Positions of the three title stars as fractions of the title.
    static const zen::Vec2 StartPosition[3];
    /// Fewest fast steps of a run of the highlight.
    static constexpr int kMinFastSteps = 20;
    /// Sheet of the screen's pictures.
    static constexpr const char* kSheetFile = "lottery/lottery.plist";
    /// Sheet of the result glow's frames.
    static constexpr const char* kGlowSheetFile = "lottery/lottery_result_bkg.plist";
    /// The highlight picture.
    static constexpr const char* kCheckFile = "lottery/lottery_check.png";
    /// Digits of the counters and prices (11 x 16 cells from '0').
    static constexpr const char* kPriceFont = "lottery/lottery_price.png";

    /// The lottery scene's main layer. Autoreleased; null when its pictures are missing.
    static CLotteryLayer* create();
    bool init() override;
    /// Unloads the screen's sheets.
    ~CLotteryLayer() override;

    /// The weights of draw kind 0 (normal) or 1 (advanced).
    static const int* weightsOf(int kind);
    /// The weighted choice for a draw in [0, 1): the first index whose running sum of weights
    /// exceeds trunc(draw x sum); -1 when no weight is positive.
    static int chooseByWeight(const int* weights, double draw);
    /// The first prize from `index` on (wrapping) that can be granted: positive weight, and a pet
    /// prize only while `hasPetSlot`; looks at most at the ten places; -1 when none can.
    static int usablePrize(int index, const int* weights, bool hasPetSlot);
    /// True for the two pet prizes (2 advanced egg, 3 normal egg).
    static bool isPetPrize(int index) { return index == 2 || index == 3; }

    /// A draw button (tag 0 normal, 1 advanced): pays, draws, grants, saves, then runs the ring.
    void onLottery(zen::Ref* sender);
    /// The back button: back to the hub.
    void menu_back(zen::Ref* sender);
    /// Every frame: the counters show the archive's gold and diamonds.
    void update(float dt) override;

    /// The prize index won by the last draw (-1 before the first).
    int getResult() const { return m_nResult; }
    /// Where the highlight stands (prize index).
    int getHighlightPosition() const { return m_nPosition; }
    /// Fast steps left in the current run.
    int getFastSteps() const { return m_nFastSteps; }
    /// Slow-down counter of the current run.
    int getSlowCounter() const { return m_nSlowCounter; }
    /// True from the payment until the highlight stops and the prize has flown.
    bool isDrawing() const { return m_bDrawing; }
    /// The draw kind of the last draw (0 normal, 1 advanced).
    int getDrawKind() const { return m_nDrawKind; }
    /// Picture number and rare flag of the pet won last (0 when the last prize was no pet).
    int getWonPetStyle() const { return m_nPetStyle; }
    bool getWonPetRare() const { return m_bPetRare; }
    /// The draw buttons (0 normal, 1 advanced) and the back button.
    zen::MenuItem* getDrawButton(int kind) const;
    zen::MenuItem* getBackButton() const { return m_pBackItem; }
    /// The board that holds the ring.
    zen::Sprite* getBoard() const { return m_pBoard; }
    /// The highlight.
    zen::Sprite* getHighlight() const { return m_pHighlight; }
    /// The prize picture of index `i` on the ring, or null.
    zen::Sprite* getPrizeSprite(int i) const;
    /// The prize on its way to the player, or null when none is shown.
    zen::Node* getShownPrize() const { return m_pShownPrize.get(); }
    /// The ticker's text.
    zen::LabelTrueType* getRollLabel() const { return m_pRollLabel; }
    /// The gold and diamond counters.
    zen::LabelFixedWidth* getGoldLabel() const { return m_pGoldLabel; }
    zen::LabelFixedWidth* getDiamondLabel() const { return m_pDiamondLabel; }

    /// Use create(); public for the engine's two-phase construction.
    CLotteryLayer() = default;

private:
    bool buildLayout();
    bool buildBoard();
    bool buildButtons();
    bool buildTicker();
    /// Grants prize `index` of the current draw; false when a pet prize's pet cannot be made.
    bool getReward(int index);
    /// Starts the run of the highlight.
    void lotteryBegin();
    /// Decides the next step of the highlight, or stops it on the result.
    void stepResult();
    /// The wait of a step is over: the highlight moves on and the next step is decided.
    void stepArrive();
    /// The prize flies from its ring place to the player.
    void showPrize();
    /// The prize has flown: the draw buttons work again and the back button pulses.
    void onPrizeShown();
    /// Places the ticker's label for its next pass.
    void updateRoll();
    /// A made-up win for the ticker.
    std::string generateRollInfo();
    void setDrawButtonsEnabled(bool enabled);
    void pulseBackButton(bool on);
    zen::Vec2 boardPoint(const zen::Vec2& fraction) const;

    CArchiveUtil* m_pArchive = nullptr;
    bool m_bSheetLoaded = false;                     ///< lottery.plist is loaded
    bool m_bGlowSheetLoaded = false;                 ///< lottery_result_bkg.plist is loaded
    zen::LabelFixedWidth* m_pGoldLabel = nullptr;    ///< child of the gold counter
    zen::LabelFixedWidth* m_pDiamondLabel = nullptr; ///< child of the diamond counter
    int m_nShownGold = -1;                           ///< gold the counter shows
    int m_nShownDiamond = -1;                        ///< diamonds the counter shows
    zen::Sprite* m_pBoard = nullptr;                 ///< child
    zen::Sprite* m_pHighlight = nullptr;             ///< child of the board
    zen::Sprite* m_aPrizes[kPrizeCount] = {};        ///< children of the board
    zen::RefPtr<zen::Node> m_pShownPrize;            ///< the flying prize (child of the board) while shown
    int m_nDrawKind = 0;                             ///< 0 normal, 1 advanced
    int m_nResult = -1;                              ///< prize index of the last draw
    int m_nPosition = 1;                             ///< prize index the highlight stands on
    int m_nSlowCounter = 0;                          ///< slow steps taken
    int m_nFastSteps = 0;                            ///< fast steps left
    int m_nPetStyle = 0;                             ///< picture number of the pet won last
    bool m_bPetRare = false;                         ///< rare flag of the pet won last
    bool m_bDrawing = false;                         ///< a draw is being shown
    zen::MenuItem* m_aDrawItems[2] = {};             ///< children of the menu
    zen::MenuItem* m_pBackItem = nullptr;            ///< child of the menu
    zen::LayerColor* m_pRollStrip = nullptr;         ///< child
    zen::LabelTrueType* m_pRollLabel = nullptr;      ///< child of the strip
};
