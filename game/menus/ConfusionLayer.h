#pragma once
// The fusion screen: the pets that can be fused into the pet chosen on the property screen,
// three to a row, and the fusion's animation.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/TableViewListener.h"
#include "engine/scene/TableViewSource.h"
#include "game/app/CBaseLayer.h"

namespace zen {
class LabelTrueType;
class Menu;
class MenuItem;
class Node;
class Ref;
class SkeletonNode;
class Slider;
class Sprite;
class TableView;
class TableViewCell;
} // namespace zen
class CArchiveUtil;
class CModalLayer;

/// The fusion scene's main layer; also the source and listener of its table. The list holds
/// pet ids, never pointers into the archive, so a fused-away pet can never be reached from it.
class ConfusionLayer : public CBaseLayer, public zen::TableViewSource, public zen::TableViewListener {
public:
    /// Candidates per row.
    static constexpr int kColumns = 3;
    /// Longest summed vertical travel (design units) of a touch that still counts as a tap.
    static constexpr float kTapTravel = 20.f;
    /// Sheet of the screen's pictures.
    static constexpr const char* kSheetFile = "ui/petProperty/confusion_pet.plist";
    /// The fusion animation's file and armature.
    static constexpr const char* kEffectFile = "ui/petProperty/confusionEffect/hechen.ExportJson";
    static constexpr const char* kEffectArmature = "hechen";
    /// Z-order of the fusion's effect layer in the running scene.
    static constexpr int kEffectZOrder = 11;

    /// The fusion scene's main layer. Autoreleased; null when its pictures are missing.
    static ConfusionLayer* create();
    /// A scene holding a new fusion layer (autoreleased), or null.
    static zen::Scene* scene();
    bool init() override;
    /// Unloads the sheet and the animation.
    ~ConfusionLayer() override;
    /// Adds the layer to the running scene at z-order 10.
    void show();

    /// Re-reads the candidates of the selected pet and shows the table from the top.
    void reloadList();

    /// A candidate's button: asks whether to fuse it into the selected pet.
    void menu_cofusion(zen::Ref* sender);
    /// The confirmation's ok: fuses the chosen pet into the selected one and plays the effect.
    void menu_ensureConfusion(zen::Ref* sender);
    /// The back button: the previous screen.
    void menu_back(zen::Ref* sender);

    /// Touches inside the table go to the candidates' menus as taps unless they travelled too far.
    bool onTouchBegan(zen::Touch* touch) override;
    void onTouchMoved(zen::Touch* touch) override;
    void onTouchEnded(zen::Touch* touch) override;
    void onTouchCancelled(zen::Touch* touch) override;

    std::size_t cellCount(zen::TableView* table) override;
    zen::Size cellSize(zen::TableView* table, std::size_t index) override;
    zen::TableViewCell* cellAt(zen::TableView* table, std::size_t index) override;

    /// Ids of the candidates in the order shown.
    const std::vector<int>& getCandidates() const { return m_vCandidates; }
    /// Number of rows.
    int getRowCount() const { return m_nRows; }
    /// Id of the candidate last pressed (-1 when none).
    int getChosenId() const { return m_nChosenId; }
    /// The table, or null when there is no candidate.
    zen::TableView* getTableView() const { return m_pTableView; }
    /// The "without_pet" text (hidden while there are candidates).
    zen::LabelTrueType* getEmptyLabel() const { return m_pEmptyLabel; }
    /// The back button.
    zen::MenuItem* getBackButton() const { return m_pBackItem; }
    /// The slider beside the table.
    zen::Slider* getSlider() const { return m_pSlider; }
    /// The candidate button of pet `id` while its row is on screen, or null.
    zen::MenuItem* getCandidateButton(int id) const;
    /// True while the fusion's effect plays.
    bool isAnimating() const { return m_pEffectLayer != nullptr; }
    /// The effect's animation while it exists, or null.
    zen::SkeletonNode* getEffectNode() const { return m_pEffectNode.get(); }

    /// Use create(); public for the engine's two-phase construction.
    ConfusionLayer() = default;

private:
    bool buildLayout();
    /// Every frame: the effect's animation has played half (or ended, or never started).
    void pollEffect(float dt);
    /// The two pictures met in the middle: the animation starts.
    void onPicturesMet();
    /// The kept pet shows itself again and bobs; then the effect ends.
    void revealKeptPet();
    /// The effect is over: its layer goes away and the list is read again.
    void onEffectDone();

    CArchiveUtil* m_pArchive = nullptr;
    bool m_bSheetLoaded = false;                  ///< confusion_pet.plist is loaded
    bool m_bEffectLoaded = false;                 ///< hechen.ExportJson is registered
    std::vector<int> m_vCandidates;               ///< pet ids that can be fused into the selected pet
    int m_nRows = 0;                              ///< rows of the table
    zen::Size m_obCellSize;                       ///< one row
    zen::Size m_obTableSize;                      ///< the table's view
    zen::Sprite* m_pBackground = nullptr;         ///< child
    zen::TableView* m_pTableView = nullptr;       ///< child of the background
    zen::LabelTrueType* m_pEmptyLabel = nullptr;  ///< child of the background
    zen::Slider* m_pSlider = nullptr;             ///< child of the background; follows the table
    zen::MenuItem* m_pBackItem = nullptr;         ///< child of the menu
    zen::RefPtr<zen::Menu> m_pTouchMenu;          ///< the candidates' menu that took the current touch
    bool m_bMenuTouched = false;                  ///< a candidates' menu took the current touch
    float m_fTouchTravel = 0.f;                   ///< summed vertical distance of the touch from its start
    zen::Vec2 m_obTouchStart;                     ///< where the touch began (world)
    int m_nChosenId = -1;                         ///< candidate last pressed
    int m_nKeptId = 0;                            ///< pet that stays, during the effect
    zen::RefPtr<CModalLayer> m_pEffectLayer;      ///< the effect's layer in the running scene
    zen::RefPtr<zen::SkeletonNode> m_pEffectNode; ///< the fusion animation
    zen::RefPtr<zen::Sprite> m_pKeptPicture;      ///< the kept pet's picture
    zen::RefPtr<zen::Sprite> m_pChosenPicture;    ///< the consumed pet's picture
    float m_fLastProgress = 0.f;                  ///< the animation's progress at the last poll
};
