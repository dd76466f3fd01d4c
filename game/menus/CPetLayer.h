#pragma once
// The pet screen: the two following-pet slots with the hero and its pets flying, the list of
// owned pets with empty slots and an item that buys more, and the entries to the egg shop and
// the handbook.

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/TableViewListener.h"
#include "engine/scene/TableViewSource.h"
#include "game/app/CBaseLayer.h"
#include "game/data/GameEnums.h"
#include "game/data/PetArchiveInfo.h"

namespace zen {
class Menu;
class MenuItem;
class Node;
class Scale9Sprite;
class Slider;
class Sprite;
class TableView;
class TableViewCell;
} // namespace zen

/// Main layer of the pet scene (SCENE_PET). It is the data source of the slot list, a
/// horizontally scrolling table of columns with two slot buttons each. Every change is saved at
/// once; the screen is rebuilt whenever it is entered.
class CPetLayer : public CBaseLayer, public zen::TableViewSource, public zen::TableViewListener {
public:
    /// Sprite sheet of the pet screens' pictures.
    static constexpr const char* kSheetFile = "ui/pet/petlayer.plist";
    /// Texts of the egg-shop bar.
    static constexpr const char* kStaticDataFile = "ui/pet/staticData.plist";
    /// Tag of the add-slot item.
    static constexpr int kAddSlotTag = 150;
    /// Gold that unlocks the right slot.
    static constexpr int kRightSlotPrice = 20000;
    /// Slots one purchase adds.
    static constexpr int kMoreSlotCount = 5;
    /// Diamonds those slots cost.
    static constexpr int kMoreSlotPrice = 5;
    /// Size of one column of the slot list, design units.
    static constexpr float kCellWidth = 112.f;
    static constexpr float kCellHeight = 300.f;
    /// Number of following slots (left and right).
    static constexpr int kFollowSlotCount = 2;
    /// Colour of a pet that follows the hero in the list.
    static constexpr zen::Color3B kFollowingColor{110, 110, 110};

    /// The screen. Autoreleased; null when a picture or sheet is missing.
    static CPetLayer* create();
    bool init() override;
    /// Unloads the sheets the screen loaded.
    ~CPetLayer() override;

    /// Rebuilds the slot list from the archive (pets, slot count), keeping the list's position.
    void updateListViewShow();
    /// Offers kMoreSlotCount more slots for kMoreSlotPrice diamonds (a message box).
    void menu_OpenMoreSlot(zen::Ref* sender);
    /// The box's ok: pays and adds the slots, or opens the diamond shop with its warning.
    void resetPetListView(zen::Ref* sender);
    /// Appends `count` empty slots before the add-slot item without moving the list.
    void addFreePetSlot(int count);

    /// The left slot: the tip when empty, the property screen when filled.
    void menu_LeftItem(zen::Ref* sender);
    /// The right slot: the unlock offer when locked, the property screen when filled, else the tip.
    void menu_RightItem(zen::Ref* sender);
    /// The unlock box's ok: pays kRightSlotPrice gold and opens the right slot, or opens the gold shop.
    void menu_lockTipOk(zen::Ref* sender);
    /// A filled slot of the list: remembers the pet and opens the property screen.
    void menu_petItem(zen::Ref* sender);
    /// An empty slot of the list: nothing.
    void menu_emptySlot(zen::Ref* sender);
    /// The egg-shop button: opens the egg shop over this screen.
    void menu_farGate(zen::Ref* sender);
    /// The handbook button: opens the pet handbook over the screen.
    void menu_petShow(zen::Ref* sender);
    /// The back button: the previous screen.
    void menu_back(zen::Ref* sender);
    /// Shows the highlight (fading out and in three times) and the tip (for 3 s).
    void selectPetTip();

    // ---- slot list -----------------------------------------------------------------
    /// Columns: ceil((slots + 1) / 2).
    std::size_t cellCount(zen::TableView* table) override;
    zen::Size cellSize(zen::TableView* table, std::size_t index) override;
    zen::TableViewCell* cellAt(zen::TableView* table, std::size_t index) override;

    /// Number of slots shown (the larger of the archive's slots and the owned pets) at the last refresh.
    int getSlotCount() const { return m_nSlotCount; }
    /// Number of table columns.
    int getColumnCount() const { return m_nColumnCount; }
    /// Owned pets at the last refresh, in id order.
    const std::vector<PetArchiveInfo>& getPets() const { return m_vPets; }
    /// The slot list.
    zen::TableView* getTableView() const { return m_pTable; }
    /// The slider under the list.
    zen::Slider* getSlider() const { return m_pSlider; }
    /// The button of slot `slot` (0 … slots) if its column is built now, else null.
    zen::MenuItem* slotButton(int slot) const;
    /// The left or right slot's button.
    zen::MenuItem* getFollowButton(PetFollowType slot) const;
    /// The icon shown in a following slot (pet, empty or lock), or null when none.
    zen::Sprite* getFollowIcon(PetFollowType slot) const;
    /// Frame name or file the icon of a following slot shows ("" for none).
    const std::string& getFollowIconName(PetFollowType slot) const;
    /// The flying pet of a following slot, or null.
    zen::Sprite* getFollowAnimation(PetFollowType slot) const;
    /// The egg-shop, handbook and back buttons.
    zen::MenuItem* getFarGateButton() const { return m_pFarGateButton; }
    zen::MenuItem* getHandbookButton() const { return m_pHandbookButton; }
    zen::MenuItem* getBackButton() const { return m_pBackButton; }
    /// The highlight around the list and the selection tip.
    zen::Scale9Sprite* getHighlight() const { return m_pHighlight; }
    zen::Sprite* getTip() const { return m_pTip; }
    /// The egg-shop bar's title and body texts.
    const std::string& getFarGateTitle() const { return m_strFarGateTitle; }
    const std::string& getFarGateContent() const { return m_strFarGateContent; }

    /// Use create(); public for the engine's two-phase construction.
    CPetLayer() = default;

private:
    bool initUi();
    bool initFollowSlots(zen::Node* parent, zen::Menu* menu);
    bool initCellView(zen::Node* contentFrame);
    bool initFarGateBar(zen::Menu* menu);
    void loadSheets();
    /// Loads the screen's sheet again when it is no longer loaded.
    void ensureSheet();
    void readPets();
    /// Shows `name` in a following slot's button (a frame name, or a file when `isFile`), with the attribute icon of `pet`.
    void showFollowIcon(PetFollowType slot, const std::string& name, bool isFile, const PetArchiveInfo* pet);
    /// Builds the button of slot `slot` for the list.
    zen::MenuItem* makeSlotButton(int slot);
    void openProperty(int petId);

    std::vector<PetArchiveInfo> m_vPets; ///< owned pets, id order
    int m_nSlotCount = 0;                ///< slots shown
    int m_nColumnCount = 0;              ///< table columns
    std::vector<std::string> m_vSheets;  ///< sheets this screen loaded
    std::string m_strFarGateTitle;       ///< from the static data
    std::string m_strFarGateContent;     ///< from the static data

    zen::TableView* m_pTable = nullptr;                       ///< child of the content frame
    zen::Slider* m_pSlider = nullptr;                         ///< child of the content frame
    zen::Scale9Sprite* m_pHighlight = nullptr;                ///< child of the content frame
    zen::Sprite* m_pTip = nullptr;                            ///< child of the content frame
    zen::MenuItem* m_apFollowButtons[kFollowSlotCount] = {};  ///< children of the main menu
    zen::Sprite* m_apFollowIcons[kFollowSlotCount] = {};      ///< children of the buttons' pictures
    zen::Sprite* m_apFollowAttrIcons[kFollowSlotCount] = {};  ///< children of the buttons' pictures
    std::string m_astrFollowIconNames[kFollowSlotCount];      ///< what the icons show
    zen::Sprite* m_apFollowAnimations[kFollowSlotCount] = {}; ///< children of the layer
    zen::MenuItem* m_pFarGateButton = nullptr;
    zen::MenuItem* m_pHandbookButton = nullptr;
    zen::MenuItem* m_pBackButton = nullptr;
};
