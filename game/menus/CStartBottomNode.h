#pragma once
// The start panel at the bottom of the hub and the ready screen: power with the time to the next
// point, the power purchase, the start button with the blessing held, and the hero button.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/io/PlistValue.h"
#include "engine/scene/Node.h"
#include "game/data/GameEnums.h"

namespace zen {
class LabelTrueType;
class MenuItem;
class Sprite;
} // namespace zen

/// A 640 × 173 strip the hub and the ready screen add to their layer (anchor it at its bottom
/// centre). On the ready screen the start button spends one power point and, after a 1 s "-1"
/// animation over a touch-blocking layer, opens the game scene; on the hub it opens the ready screen.
class CStartBottomNode : public zen::Node {
public:
    /// Size of the panel, design units.
    static constexpr float kWidth = 640.f;
    static constexpr float kHeight = 173.f;
    /// Tags of the panel's buttons (menu_fun tells them apart by these).
    static constexpr int kTagBuyPower = 0;
    static constexpr int kTagStart = 1;
    static constexpr int kTagActor = 2;
    /// Power of a full stock, shown as the label's second figure.
    static constexpr int kFullPower = 6;
    /// Sprite sheets of the panel and of the start button's glow.
    static constexpr const char* kSheetFile = "ui/bottomWidget/bottomWidget.plist";
    static constexpr const char* kEffectSheetFile = "ui/bottomWidget/buttonEffect.plist";
    /// The panel's texts; the blessing descriptions are "Selectitem%d" of its "ItemDesc" dictionary.
    static constexpr const char* kTextFile = "ui/bottomWidget/staticData.plist";

    /// The panel, built. Autoreleased; null (logged) when a picture or its texts are missing.
    static CStartBottomNode* create();
    bool init() override;
    /// Stops observing and unloads the two sheets.
    ~CStartBottomNode() override;

    /// The main hero of the archive, brought into the hero table (0..2) when the stored number is not a hero.
    static ActorType mainActor();

    /// The player's power when the panel was built.
    virtual int getTotalPermission() const { return m_nTotalPermission; }
    virtual void setTotalPermission(int power) { m_nTotalPermission = power; }

    /// Once at build, then every second: the timer, the power figures and the full mark.
    void updateTimeTick(float dt);
    /// The start and hero buttons (by the sender's tag).
    void menu_fun(zen::Ref* sender);
    /// The buy-power button: opens the power purchase screen.
    void onPurchasePower(zen::Ref* sender);
    /// Ok of the "gear_err" box: opens the power purchase screen.
    void menu_msgEnsure(zen::Ref* sender);
    /// Observer of "power_change" (nothing to do: the tick follows the power).
    void callfun_Gear(zen::Ref* sender);
    /// Writes the blessing held on the start button with a little spring and its sound.
    void updateBlessWord();
    /// Starts the start button's glow, sparkles and light sweep.
    void showStartBtnEffect();
    /// Puts the light sweep back at its rest place, transparent.
    void resetEffect();
    /// Opens the game scene with the main hero in play.
    void startGame();
    /// Counts the run and saves, restarts the power clock, blocks touches and plays the "-1" animation.
    void spendPowerLocal();

    /// True from the spending of a power point until the scene changes (the host ignores the back key).
    bool isStartAnimating() const { return m_bStartAnimating; }

    /// The start button.
    zen::MenuItem* getStartButton() const { return m_pStartButton; }
    /// The hero button.
    zen::MenuItem* getActorButton() const { return m_pActorButton; }
    /// The buy-power button.
    zen::MenuItem* getBuyPowerButton() const { return m_pBuyPowerButton; }
    /// "%d/%d" of the power and a full stock, on the start button.
    zen::LabelTrueType* getPowerLabel() const { return m_pPowerLabel; }
    /// Time to the next power point, on the power icon.
    zen::LabelTrueType* getTimerLabel() const { return m_pTimerLabel; }
    /// The blessing held, on the start button.
    zen::LabelTrueType* getBlessLabel() const { return m_pBlessLabel; }
    /// The full-stock mark.
    zen::Sprite* getFullMark() const { return m_pFullMark; }
    /// The "-1" label of the start animation, or null before it.
    zen::LabelTrueType* getSpendLabel() const { return m_pSpendLabel; }
    /// The description of a blessing ("" for none or an unknown one).
    std::string blessText(BlessType bless) const;

    /// Use create(); public for the engine's two-phase construction.
    CStartBottomNode() = default;

private:
    bool buildLayout();
    bool buildStartButton(zen::Node* menu);
    bool buildEffects();
    /// Makes the light sweep opaque at the start of each sweep.
    void lightUp();

    int m_nTotalPermission = 0;                  ///< power when built
    bool m_bSheetsLoaded[2] = {false, false};    ///< the panel's and the effects' sheets, loaded here
    bool m_bObserving = false;                   ///< registered for "power_change"
    bool m_bStartAnimating = false;              ///< a power point was spent; the game scene is coming
    zen::PlistValue m_obItemTexts;               ///< the "ItemDesc" dictionary
    zen::MenuItem* m_pStartButton = nullptr;     ///< child of the menu
    zen::MenuItem* m_pActorButton = nullptr;     ///< child of the menu
    zen::MenuItem* m_pBuyPowerButton = nullptr;  ///< child of the menu
    zen::LabelTrueType* m_pPowerLabel = nullptr; ///< child of the start button
    zen::LabelTrueType* m_pTimerLabel = nullptr; ///< child of the power icon
    zen::LabelTrueType* m_pBlessLabel = nullptr; ///< child of the start button
    zen::LabelTrueType* m_pSpendLabel = nullptr; ///< child of the blocking layer
    zen::Sprite* m_pFullMark = nullptr;          ///< child of the power icon
    zen::Sprite* m_pFrameEffect = nullptr;       ///< child of the panel
    zen::Sprite* m_pStarEffects[2] = {};         ///< children of the start button
    zen::Sprite* m_pLightEffect = nullptr;       ///< child of the start button
    zen::Vec2 m_obLightRest;                     ///< the light's rest position in the start button
};
