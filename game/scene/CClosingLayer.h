#pragma once
// The results screen after a run: applies the run's experience to the main hero and the two
// following pets, saves the archive, then animates the bars and counts up the figures.

#include <cstdint>
#include <list>

#include "engine/base/RefPtr.h"
#include "game/app/CBaseLayer.h"
#include "game/data/GameEnums.h"

namespace zen {
class LabelFixedWidth;
class LabelTrueType;
class LayerColor;
class MenuItem;
class Node;
class ProgressTimer;
class SkeletonNode;
} // namespace zen
class CArchiveUtil;

/// Main layer of the closing scene (SCENE_CLOSING). Everything is applied and saved while the
/// layer is built; what follows is only the show, which the ready button may cut short.
class CClosingLayer : public CBaseLayer {
public:
    /// What the counting step is doing.
    enum FntType : int {
        FNT_WAIT_HERO = 0,   ///< the hero's bar is playing
        FNT_DISTANCE = 1,    ///< counting the distance
        FNT_FIGHT_SCORE = 2, ///< counting the fight score
        FNT_PAUSE = 3,       ///< one frame's pause
        FNT_TOTAL_SCORE = 4, ///< counting the total score
        FNT_PETS = 6,        ///< the pets' bars (counting over)
    };

    /// One segment of a bar animation.
    struct ExpProg {
        float start = 0.f; ///< percent shown when the segment starts
        float end = 0.f;   ///< percent reached when it ends
        int level = 0;     ///< level (0-based) shown during the segment
        bool operator==(const ExpProg& other) const = default;
    };

    /// Sprite sheet of the screen's pictures.
    static constexpr const char* kSheetFile = "ui/closing/closing.plist";
    /// Skeletal animation file of the level-up effect.
    static constexpr const char* kLevelUpFile = "ui/closing/levelUpEffect/NewAnimation.ExportJson";
    /// Armature name of the level-up effect.
    static constexpr const char* kLevelUpArmature = "NewAnimation";
    /// Gold granted for each rewarded video watched while the screen is up.
    static constexpr int kRewardVideoGold = 100;
    /// Frames each counted figure takes, roughly (the step is figure / this + 1).
    static constexpr int kCountFrames = 40;
    /// Seconds a bar takes for a whole level, and for the last segment of its list.
    static constexpr float kLevelSeconds = 1.f;
    /// Z-order of the level-up effect in the panel.
    static constexpr int kLevelUpZOrder = 5;

    /// The screen, built, applied and saved. Autoreleased; null when a picture or font is missing.
    static CClosingLayer* create();
    /// Builds the screen, applies the run's experience, saves and starts the show.
    bool init() override;
    /// Stops observing and unloads the sheet and the level-up animation.
    ~CClosingLayer() override;

    /// Fills the hero's segments from the main hero's archive state and `gain` experience.
    void calculateExpProgress(int gain);
    /// Fills a pet slot's segments from its pet's archive state and `gain`; nothing for an empty slot.
    void calculatePetExpProgress(PetFollowType slot, int gain);
    /// Plays the hero's next segment, or starts the counting when none is left.
    void addExp();
    /// Plays a pet slot's next segment, if any.
    void addPetExpAni(PetFollowType slot);
    /// The counting step, every frame while counting.
    void countStep(float dt);
    /// Plays the level-up sound and animation (made on first use).
    void playLevelUpEffect();

    /// The ready button: goes to the ready screen.
    void menu_ready(zen::Ref* sender);
    /// Observer of "reward_video_done": adds kRewardVideoGold gold and saves.
    void onRewardVideoDone(zen::Ref* sender);

    /// What the counting step is doing now.
    FntType getState() const { return m_eState; }
    /// Hero segments not yet played (the one playing is already taken out).
    const std::list<ExpProg>& getHeroSegments() const { return m_lstHeroSegments; }
    /// A pet slot's segments not yet played.
    const std::list<ExpProg>& getPetSegments(PetFollowType slot) const;
    /// Value shown so far by the label being counted.
    std::int64_t getCounter() const { return m_nCounter; }

    /// The transparent panel that holds everything but the backdrop.
    zen::LayerColor* getPanel() const { return m_pPanel; }
    /// The hero's experience bar.
    zen::ProgressTimer* getHeroBar() const { return m_pHeroBar; }
    /// A pet slot's experience bar, or null when the slot shows no pet.
    zen::ProgressTimer* getPetBar(PetFollowType slot) const;
    /// A pet slot's level label, or null when the slot shows no pet.
    zen::LabelFixedWidth* getPetLevelLabel(PetFollowType slot) const;
    /// Hero level label ("<=>" and level + 1).
    zen::LabelFixedWidth* getLevelLabel() const { return m_pLevelLabel; }
    /// Distance label.
    zen::LabelFixedWidth* getDistanceLabel() const { return m_pDistanceLabel; }
    /// Fight score label.
    zen::LabelFixedWidth* getFightScoreLabel() const { return m_pFightScoreLabel; }
    /// Level addition label (percent with one decimal).
    zen::LabelFixedWidth* getLevelAddnLabel() const { return m_pLevelAddnLabel; }
    /// Total score label.
    zen::LabelFixedWidth* getTotalScoreLabel() const { return m_pTotalScoreLabel; }
    /// Best score label.
    zen::LabelFixedWidth* getBestScoreLabel() const { return m_pBestScoreLabel; }
    /// The run's gold in the coin pan.
    zen::LabelTrueType* getGoldLabel() const { return m_pGoldLabel; }
    /// The ready button.
    zen::MenuItem* getReadyButton() const { return m_pReadyButton; }
    /// The level-up effect, or null before its first use.
    zen::SkeletonNode* getLevelUpEffect() const { return m_pLevelUpEffect; }

    /// Use create(); public for the engine's two-phase construction.
    CClosingLayer() = default;

private:
    /// One pet slot's display and animation state.
    struct PetSlot {
        std::list<ExpProg> segments;                ///< segments not yet played
        zen::ProgressTimer* bar = nullptr;          ///< child of the slot's frame
        zen::LabelFixedWidth* levelLabel = nullptr; ///< child of the slot's frame
    };

    bool buildLayout();
    bool buildBaseboard(zen::Node* baseboard);
    bool buildPetSlot(PetFollowType slot, float x, float y);
    /// Plays the first segment of `segments` on `bar` / `label`, then calls `done` on this layer.
    void playSegment(std::list<ExpProg>& segments, zen::ProgressTimer* bar, zen::LabelFixedWidth* label,
                     void (CClosingLayer::*done)());
    void onHeroSegmentDone();
    void onLeftPetSegmentDone();
    void onRightPetSegmentDone();
    /// One counting step towards `target` on `label`; true when the figure is reached.
    bool countTowards(int target, zen::LabelFixedWidth* label, const char* format);

    CArchiveUtil* m_pArchive = nullptr;   ///< the archive
    FntType m_eState = FNT_PETS;          ///< what the counting step is doing
    std::int64_t m_nCounter = 0;          ///< value shown so far (wide, so steps cannot overflow)
    std::int64_t m_nStep = 0;             ///< last increment of the counter
    std::list<ExpProg> m_lstHeroSegments; ///< hero segments not yet played
    PetSlot m_aPets[2];                   ///< left and right pet slots

    bool m_bSheetLoaded = false;   ///< the sheet was loaded by this layer
    bool m_bLevelUpLoaded = false; ///< the level-up file was registered by this layer
    bool m_bObserving = false;     ///< registered for "reward_video_done"

    zen::LayerColor* m_pPanel = nullptr;                ///< child of the layer
    zen::ProgressTimer* m_pHeroBar = nullptr;           ///< child of the bar background
    zen::LabelFixedWidth* m_pLevelLabel = nullptr;      ///< child of the baseboard
    zen::LabelFixedWidth* m_pDistanceLabel = nullptr;   ///< child of the baseboard
    zen::LabelFixedWidth* m_pFightScoreLabel = nullptr; ///< child of the baseboard
    zen::LabelFixedWidth* m_pLevelAddnLabel = nullptr;  ///< child of the baseboard
    zen::LabelFixedWidth* m_pTotalScoreLabel = nullptr; ///< child of the baseboard
    zen::LabelFixedWidth* m_pBestScoreLabel = nullptr;  ///< child of the baseboard
    zen::LabelTrueType* m_pGoldLabel = nullptr;         ///< child of the coin pan
    zen::MenuItem* m_pReadyButton = nullptr;            ///< child of the menu
    zen::SkeletonNode* m_pLevelUpEffect = nullptr;      ///< child of the panel, made on first use
};
