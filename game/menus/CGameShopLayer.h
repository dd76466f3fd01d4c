#pragma once
// The ready screen before every run: a grid of twelve cells where the player buys the bullet
// upgrade of the main hero and the consumable props with gold, shortcuts to the upgrade, pet and
// purchase screens, and the start panel that starts the run.

#include <string>

#include "engine/base/RefPtr.h"
#include "game/app/CBaseLayer.h"
#include "game/data/GameEnums.h"

namespace zen {
class LabelTrueType;
class Menu;
class MenuItem;
class ParticleSystem;
class Sprite;
} // namespace zen
class CStartBottomNode;

/// Main layer of the ready screen (SCENE_GAME_SHOP). One selectable cell is always selected;
/// the buy button carries its cell as tag. Every purchase is applied to the archive and saved at once.
class CGameShopLayer : public CBaseLayer {
public:
    /// Cells of the grid: 3 rows of 4; cell index = row × 4 + column, which is also its tag.
    static constexpr int kRows = 3;
    static constexpr int kColumns = 4;
    static constexpr int kCellCount = kRows * kColumns;
    /// Cell kinds of itemMask.
    static constexpr int kCellEmpty = 0;      ///< an empty frame
    static constexpr int kCellButton = 1;     ///< a button that acts at once
    static constexpr int kCellSelectable = 2; ///< an item that is selected, then bought
    /// The kind of every cell.
    static const int itemMask[kCellCount];
    /// Cells with a meaning of their own.
    static constexpr int kCellBullet = 0;
    static constexpr int kCellIntensify = 1;
    static constexpr int kCellBless = 2 + CONSUME_BLESS;
    static constexpr int kCellPet = 8;
    static constexpr int kCellDiamond = 9;
    static constexpr int kCellFirstCharge = 10;
    /// The first prop cell; prop p sits in cell p + kFirstPropCell.
    static constexpr int kFirstPropCell = 2;
    /// Sprite sheet of the screen, the first-charge star and the music.
    static constexpr const char* kSheetFile = "ui/gameShop/shop.plist";
    static constexpr const char* kStarFile = "ui/gameShop/star.plist";
    static constexpr const char* kMusic = "bgm/normal.ogg";
    /// Seconds between a "gold_change" and the gold label following it.
    static constexpr float kGoldDelay = 1.f;

    /// The screen, built with cell 0 selected. Autoreleased; null (logged) when a picture is missing.
    static CGameShopLayer* create();
    bool init() override;
    /// Stops observing and unloads the sheet.
    ~CGameShopLayer() override;

    /// The back key, except while the start panel's start animation runs (the point is spent).
    void keyBackClicked() override;

    /// Refreshes every count, the gold label and the first-charge star.
    void updateData();
    /// A cell was pressed: selects an item or acts at once (by the sender's tag).
    void onItem(zen::Ref* sender);
    /// The buy button: buys the item of its tag.
    void onPurchase(zen::Ref* sender);
    /// The back button: goes to the hub.
    void onBack(zen::Ref* sender);
    /// The add-gold button: opens the gold purchase screen.
    void onAddGold(zen::Ref* sender);
    /// The blessing-information button (shown for the blessing cell).
    void onBlessInfo(zen::Ref* sender);
    /// Observer of "gold_change": the gold label follows a second later.
    void onGoldChange(zen::Ref* sender);
    /// Observer of the first-charge offer's gift: updateData when the offer was opened on this screen.
    void onFirstChargeDone(zen::Ref* sender);

    /// Opens the upgrade panel of the main hero (the upgrade cell).
    void openIntensify();
    /// Opens the upgrade panel on the blessings (the blessing-information button).
    void openBlessInfo();
    /// Opens the pet screen (the pet cell), once the game has one.
    void openPetLayer();

    /// Count texts of the cells: "Lv." and the bullet level + 1, the owned prop counts, "" for the blessing.
    std::string getBulletLevel() const;
    std::string getLight() const;
    std::string getDecelerate() const;
    std::string getBless() const;
    std::string getSprint() const;
    std::string getDieSprint() const;
    std::string getRelay() const;

    /// The selected cell.
    int getSelectedCell() const { return m_nSelected; }
    /// Price of the selected item; -1 when it cannot be bought.
    int getPrice() const { return m_nPrice; }
    /// The button of a cell (null for the empty cell or outside the grid).
    zen::MenuItem* getCellButton(int cell) const;
    /// True when a selectable cell shows its selected picture.
    bool isCellSelected(int cell) const;
    /// The count label of a cell, or null when it has none.
    zen::LabelTrueType* getCountLabel(int cell) const;
    /// The bullet picture on cell 0's normal (0) or selected (1) picture.
    zen::Sprite* getBulletPicture(int which) const
    {
        return which == 0 || which == 1 ? m_pBulletPictures[which] : nullptr;
    }
    zen::MenuItem* getBuyButton() const { return m_pBuyButton; }
    zen::MenuItem* getBackButton() const { return m_pBackButton; }
    zen::MenuItem* getAddGoldButton() const { return m_pAddGoldButton; }
    zen::MenuItem* getBlessInfoButton() const { return m_pBlessInfoButton; }
    zen::LabelTrueType* getGoldLabel() const { return m_pGoldLabel; }
    zen::LabelTrueType* getTitleLabel() const { return m_pTitleLabel; }
    zen::LabelTrueType* getPriceLabel() const { return m_pPriceLabel; }
    zen::LabelTrueType* getDescribeLabel() const { return m_pDescribeLabel; }
    zen::LabelTrueType* getNextLevelLabel() const { return m_pNextLevelLabel; }
    zen::Sprite* getPreview() const { return m_pPreview; }
    zen::Sprite* getIntensifyWord() const { return m_pIntensifyWord; }
    zen::Sprite* getPurchaseWord() const { return m_pPurchaseWord; }
    zen::Sprite* getSelectFrame() const { return m_pSelectFrame; }
    /// The first-charge star, or null when the offer was taken before the screen was built.
    zen::ParticleSystem* getFirstChargeStar() const { return m_pStar; }
    CStartBottomNode* getStartNode() const { return m_pStartNode; }

    /// Use create(); public for the engine's two-phase construction.
    CGameShopLayer() = default;

private:
    using CountText = std::string (CGameShopLayer::*)() const;
    /// One cell of the grid.
    struct Cell {
        zen::MenuItem* button = nullptr;     ///< child of the menu; null for the empty cell
        zen::RefPtr<zen::Sprite> normal;     ///< the picture at rest (selectable cells)
        zen::RefPtr<zen::Sprite> selected;   ///< the picture while selected (selectable cells)
        zen::LabelTrueType* count = nullptr; ///< child of the button, or null
        CountText countText = nullptr;       ///< the count's text, or null
    };
    static const CountText kCountTexts[kCellCount];

    bool buildTopBar(zen::Menu* menu);
    bool buildInfoPanel(zen::Menu* menu);
    bool buildCell(int cell, zen::Menu* menu);
    /// A cell picture (`frame`) carrying the cell's icon; `bullet` receives cell 0's bullet picture.
    zen::Sprite* makeCellPicture(int cell, const char* frame, zen::Sprite** bullet);
    void selectCell(int cell);
    void updatePrice(int cell);
    void updatePreviewIcon(int cell);
    void updateCounts();
    void updateNextLevel();
    /// Cell 0's bullet pictures show the main hero's current bullet level.
    void updateBulletPictures();
    void refreshGold(float dt);
    bool canLevelupBullet() const;
    void buyBulletUpgrade();
    void buyProp(int prop);

    int m_nSelected = kCellBullet;               ///< the selected cell
    int m_nPrice = -1;                           ///< price of the selected item, -1 when it cannot be bought
    bool m_bSheetLoaded = false;                 ///< the sheet was loaded by this layer
    bool m_bObserving = false;                   ///< registered for the notifications
    Cell m_aCells[kCellCount];                   ///< the grid
    zen::Sprite* m_pBulletPictures[2] = {};      ///< children of cell 0's two pictures
    zen::MenuItem* m_pBuyButton = nullptr;       ///< child of the menu
    zen::MenuItem* m_pBackButton = nullptr;      ///< child of the menu
    zen::MenuItem* m_pAddGoldButton = nullptr;   ///< child of the menu
    zen::MenuItem* m_pBlessInfoButton = nullptr; ///< child of the menu
    zen::LabelTrueType* m_pGoldLabel = nullptr;  ///< child of the gold pan
    zen::LabelTrueType* m_pTitleLabel = nullptr;
    zen::LabelTrueType* m_pPriceLabel = nullptr;
    zen::LabelTrueType* m_pDescribeLabel = nullptr;
    zen::LabelTrueType* m_pNextLevelLabel = nullptr; ///< child of the buy button
    zen::Sprite* m_pPreview = nullptr;               ///< child of the buy button
    zen::Sprite* m_pIntensifyWord = nullptr;         ///< child of the buy button
    zen::Sprite* m_pPurchaseWord = nullptr;          ///< child of the buy button
    zen::Sprite* m_pSelectFrame = nullptr;           ///< child of the layer
    zen::ParticleSystem* m_pStar = nullptr;          ///< child of the layer, over cell 10
    CStartBottomNode* m_pStartNode = nullptr;        ///< child of the layer
};
