#pragma once
// The run's head-up display: score, distance, gold, pause button, the skill and slow stock,
// the bars of running timed effects and the short prompts.

#include <deque>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/data/GameEnums.h"

namespace zen {
class Action;
class LabelFixedWidth;
class Menu;
class MenuItem;
class Node;
class ProgressTimer;
class Sprite;
} // namespace zen

/// The HUD, a child of the game scene at z 8 (the scene shake does not move it). The game
/// layer steps it once per frame; the hero and the object manager call its prompts.
class CHudLayer : public zen::Layer {
public:
    /// Number of prop bars (one per PropProgType).
    static constexpr int kPropBarCount = 3;
    /// Vertical distance between two active prop bars, design units.
    static constexpr float kPropBarSpacing = 75.f;

    /// The picture files the HUD shows from its first frame: the run's UI sheet and the fonts of
    /// its figures.
    static std::vector<std::string> firstPictures();
    /// Builds the HUD. Autoreleased; null when an element cannot be created.
    static CHudLayer* create();
    bool init() override;

    /// Refreshes texts, icon colours, bar placement and the prompt queue (dt in seconds).
    void step(float dt);
    /// The pause button: pauses the run, then freezes the active prop bars.
    void onPause(zen::Ref* sender);
    /// Restarts the active prop bars.
    void resume();
    /// A timed effect started or was renewed: its bar (re)fills over `duration` seconds.
    void setPropProgress(PropProgType type, float duration);
    /// Queues the notice of a prop that took effect.
    void propConsumePrompt(PropUseTipMark mark);
    /// Shows the milestone `distance` in the middle of the screen for 2 s.
    void distancePrompt(int distance);
    /// The boss-kill banner, then the rank card with the boss's score.
    void bossKilledPrompt(int score, int rank);

    /// Labels and icons, for inspection.
    zen::LabelFixedWidth* getScoreLabel() const { return m_pScoreLabel; }
    zen::LabelFixedWidth* getDistanceLabel() const { return m_pDistanceLabel; }
    zen::LabelFixedWidth* getGoldLabel() const { return m_pGoldLabel; }
    zen::Sprite* getSkillIcon() const { return m_pSkillIcon; }
    zen::LabelFixedWidth* getSkillCountLabel() const { return m_pSkillCount; }
    zen::Sprite* getSlowIcon() const { return m_pSlowIcon; }
    zen::LabelFixedWidth* getSlowCountLabel() const { return m_pSlowCount; }
    zen::LabelFixedWidth* getDistancePrompt() const { return m_pDistancePrompt; }
    zen::MenuItem* getPauseItem() const { return m_pPauseItem; }
    /// The bar of `type`, or null for a type out of range.
    zen::ProgressTimer* getPropBar(PropProgType type) const;
    /// The bars shown now, newest first.
    const std::vector<zen::ProgressTimer*>& getActiveBars() const { return m_vActiveBars; }
    /// The prop-use notices waiting or showing, oldest first.
    const std::deque<zen::RefPtr<zen::Sprite>>& getPromptQueue() const { return m_dqPrompts; }

    /// Use create(); public for the engine's two-phase construction.
    CHudLayer() = default;

private:
    /// Places the active bars and drops the hidden ones.
    void layoutPropBars();
    /// Advances the prompt queue.
    void stepPrompts();
    /// A prop-use notice kept for reuse with its animation, so a prompt allocates nothing once
    /// each kind has been shown.
    struct Notice {
        zen::RefPtr<zen::Sprite> sprite;
        int mark = 0;                  ///< PropUseTipMark shown
        zen::RefPtr<zen::Action> show; ///< fade in, wait, fade out, remove; built on first show
        float showY = 0;               ///< height the animation was built for
    };
    /// A kept notice of `mark` that is neither shown nor queued, or null.
    Notice* freeNotice(int mark);
    /// The kept notice of `sprite`, or null.
    Notice* noticeOf(const zen::Sprite* sprite);
    /// The fill of a prop bar with the duration it was built for, reused while the duration stays.
    struct BarFill {
        zen::RefPtr<zen::Action> action;
        float duration = -1;
    };

    zen::LabelFixedWidth* m_pScoreLabel = nullptr;
    zen::LabelFixedWidth* m_pDistanceLabel = nullptr;
    zen::LabelFixedWidth* m_pGoldLabel = nullptr;
    zen::Sprite* m_pSkillIcon = nullptr;
    zen::LabelFixedWidth* m_pSkillCount = nullptr;
    zen::Sprite* m_pSlowIcon = nullptr;
    zen::LabelFixedWidth* m_pSlowCount = nullptr;
    zen::LabelFixedWidth* m_pDistancePrompt = nullptr;
    zen::MenuItem* m_pPauseItem = nullptr;
    zen::ProgressTimer* m_aPropBars[kPropBarCount] = {}; ///< children, indexed by PropProgType
    std::vector<zen::ProgressTimer*> m_vActiveBars;      ///< shown bars, newest first
    std::deque<zen::RefPtr<zen::Sprite>> m_dqPrompts;    ///< prop-use notices, each retained while queued
    std::vector<Notice> m_vNotices;                      ///< every notice made, for reuse
    BarFill m_aBarFills[kPropBarCount];                  ///< indexed like m_aPropBars
    zen::RefPtr<zen::Action> m_pDistanceFade;            ///< the milestone's fade in and out, reused
};
