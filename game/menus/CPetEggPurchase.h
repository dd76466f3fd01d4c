#pragma once
// The egg shop over the pet screen: a normal egg for gold, an advanced egg for diamonds, and
// the egg-opening animation that reveals the new pet.

#include <string>

#include "engine/base/RefPtr.h"
#include "game/data/PetArchiveInfo.h"
#include "game/ui/CModalLayer.h"

namespace zen {
class LabelTrueType;
class MenuItem;
class SkeletonNode;
class Sprite;
} // namespace zen
class CPetLayer;

/// The egg shop, a pop-up with a black backdrop of alpha 200. Each purchase is decided by the
/// archive and saved at once; the reveal runs on its own modal layer over the running scene.
class CPetEggPurchase : public CModalLayer {
public:
    /// Gold price of the normal egg (button tag 0).
    static constexpr int kNormalEggPrice = 5000;
    /// Diamond price of the advanced egg (button tag 1).
    static constexpr int kAdvancedEggPrice = 25;
    /// Skeletal animation file of the reveal.
    static constexpr const char* kRevealFile = "ui/pet/purchasePetEffect/NewAnimation2.ExportJson";
    /// Armature name of the reveal.
    static constexpr const char* kRevealArmature = "NewAnimation2";
    /// Seconds between two looks at the reveal's progress.
    static constexpr float kPollSeconds = 0.1f;
    /// Share of the reveal after which the pet is shown.
    static constexpr float kShowPetProgress = 0.85f;
    /// Z-order of the reveal layer in the running scene.
    static constexpr int kRevealZOrder = 11;

    /// The shop. Autoreleased; null when a picture is missing.
    static CPetEggPurchase* create();
    bool init() override;
    /// Stops observing, takes a running reveal off the screen and unregisters the animation.
    ~CPetEggPurchase() override;

    /// The pet screen whose list is refreshed after each purchase (not retained; it owns the shop).
    void setPetLayer(CPetLayer* layer) { m_pPetLayer = layer; }
    CPetLayer* getPetLayer() const { return m_pPetLayer; }

    /// An egg button (tag 0 normal, 1 advanced): gates on currency and free slots, then buys.
    void menu_petItem(zen::Ref* sender);
    /// The "no_more_slot" box's ok: the pet screen's offer of more slots.
    void onNoSlotOk(zen::Ref* sender);
    /// The add button of the diamond counter: the diamond shop.
    void menu_addDiamond(zen::Ref* sender);
    /// The add button of the gold counter: the gold shop.
    void menu_addGold(zen::Ref* sender);
    /// The close button: removes the shop.
    void menu_close(zen::Ref* sender);
    /// Observer of "diamond_change" and "gold_change".
    void onCurrencyChange(zen::Ref* sender);

    /// Starts (or restarts) the reveal of the pet with picture `style`, rare flag and unique id.
    void showNewPetEffect(int style, bool rare, int petId);
    /// The 0.1 s poll of the reveal's progress.
    void detectionComplete(float dt);
    /// The last step: the pet's picture, level, name and icons, then the reveal goes away.
    void callfun_lastStepEffect();

    /// The counters.
    zen::LabelTrueType* getDiamondLabel() const { return m_pDiamondLabel; }
    zen::LabelTrueType* getGoldLabel() const { return m_pGoldLabel; }
    /// The egg buttons (0 normal, 1 advanced), the close button.
    zen::MenuItem* getEggButton(int tag) const { return tag == 0 || tag == 1 ? m_apEggButtons[tag] : nullptr; }
    zen::MenuItem* getCloseButton() const { return m_pCloseButton; }
    zen::MenuItem* getAddDiamondButton() const { return m_pAddDiamondButton; }
    zen::MenuItem* getAddGoldButton() const { return m_pAddGoldButton; }
    /// The reveal's layer, animation and pet picture while they exist, else null.
    CModalLayer* getRevealLayer() const { return m_pRevealLayer.get(); }
    zen::SkeletonNode* getRevealAnimation() const { return m_pRevealAnimation.get(); }
    zen::Sprite* getRevealPicture() const { return m_pRevealPicture.get(); }
    /// The "LV.%d %s" text of the reveal, or null.
    zen::LabelTrueType* getRevealLabel() const { return m_pRevealLabel; }
    /// Unique id of the pet revealed last (0 before the first).
    int getRevealedPetId() const { return m_nRevealPetId; }

    /// Use create(); public for the engine's two-phase construction.
    CPetEggPurchase() = default;

private:
    bool buildPanel(int tag, zen::Node* background, zen::Menu* menu);
    void refreshLabels();
    /// Takes the reveal off the screen at once.
    void clearReveal();
    /// The picture's last action: forgets the reveal and lets its layer remove itself.
    void finishReveal();

    CPetLayer* m_pPetLayer = nullptr; ///< owner, not retained
    bool m_bObserving = false;
    bool m_bRevealRegistered = false;
    zen::LabelTrueType* m_pDiamondLabel = nullptr; ///< child
    zen::LabelTrueType* m_pGoldLabel = nullptr;    ///< child
    zen::MenuItem* m_apEggButtons[2] = {};         ///< children of the menu
    zen::MenuItem* m_pCloseButton = nullptr;
    zen::MenuItem* m_pAddDiamondButton = nullptr;
    zen::MenuItem* m_pAddGoldButton = nullptr;

    zen::RefPtr<CModalLayer> m_pRevealLayer; ///< on the running scene while revealing
    zen::RefPtr<zen::SkeletonNode> m_pRevealAnimation;
    zen::RefPtr<zen::Sprite> m_pRevealPicture;
    zen::LabelTrueType* m_pRevealLabel = nullptr; ///< child of the reveal layer
    int m_nRevealStyle = 0;
    bool m_bRevealRare = false;
    int m_nRevealPetId = 0;
    PetArchiveInfo m_obNewPet; ///< the pet being revealed
};
