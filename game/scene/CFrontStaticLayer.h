#pragma once
// Short effects drawn above the actors: explosions, hit sparks, speed lines, the boss warning
// banner, the boss's death with its white flash, score pop-ups and the missile warning marks.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "game/data/GameEnums.h"
#include "game/scene/CBackStaticLayer.h"

namespace zen {
class Action;
class Animation;
class LabelFixedWidth;
class Node;
class ParticleSystem;
class Sprite;
} // namespace zen

/// A white layer at opacity 0 (the flash) holding the run's foreground effects. Effect sprites
/// live for their animation only; warning marks and score labels are kept and reused.
class CFrontStaticLayer : public zen::LayerColor {
public:
    /// Number of boss explosion particle effects.
    static constexpr int kBossParticleCount = 4;
    /// Seconds a warning mark shows before its missile launches.
    static constexpr float kLaunchDelay = 2.0f;

    /// A mark and its timers; the sprite's tag is the follow flag (1 follows the hero).
    struct WarningMark {
        zen::RefPtr<zen::Sprite> mark;  ///< the mark picture, retained while the layer lives
        zen::RefPtr<zen::Action> blink; ///< its blinking, rerun at every use
        WarningTime time;               ///< its timers
    };

    /// Builds the layer: five animations, the speed lines and the boss explosion effects.
    /// Autoreleased; null when an animation has no frame or an effect cannot be read.
    static CFrontStaticLayer* create();
    bool init() override;

    /// A killed monster's explosion at p (scale 2, additive).
    void monsterExplode(const zen::Point& p);
    /// The blast monster's explosion at p (boss explosion, random rotation).
    void blastMonsterExplode(const zen::Point& p);
    /// The hero's death explosion at p.
    void actorExplode(const zen::Point& p);
    /// A missile's explosion at p (boss explosion, random rotation).
    void missileExplode(const zen::Point& p);
    /// A bullet's spark on a monster at p (random whole-degree rotation).
    void monsterHit(const zen::Point& p);
    /// The exploding pet bullet's blast at p (normal blending).
    void monsterHitPetExplodeBullet(const zen::Point& p);
    /// Restarts the sprint's speed lines.
    void speedLine();
    /// Stops them.
    void endSpeedLine();
    /// The boss warning banner for `t` seconds with the boss's level and attribute.
    void bossWarning(float t, int level, MonsterAttr attr);
    /// The boss's death: `count` explosions `explodeInterval` s apart over its width, three
    /// flash lines from `lineDelay` s on, `lineInterval` s apart, then the white flash.
    /// `blinkInterval` is accepted and plays no part.
    void bossExplode(const zen::Point& pos, const zen::Size& size, int count, float explodeInterval, float lineDelay,
                     float lineInterval, float blinkInterval);
    /// The end of the boss's death: particles at the boss, white flash fading over 5 s.
    void bossExplodeEnd();
    /// A kill's pop-up at pos: ":multiplier" (when ≥ 1) above the score; both fade in 1 s.
    void showMonsterScore(int multiplier, int score, const zen::Point& pos);
    /// A warning mark at x near the top of the screen, following the hero or not, shown after `delay` s.
    void warningMark(float x, bool follow, float delay);
    /// Moves following marks toward the hero and runs the marks' timers (dt in seconds).
    void step(float dt);
    /// Takes every mark off the screen; each non-following one gives back its wave count.
    void cleanAllMark();
    /// Freezes the marks on screen.
    void onPause();
    /// Restarts them.
    void onResume();

    /// Every mark made so far, in creation order.
    const std::vector<WarningMark>& getMarks() const { return m_vMarks; }
    /// Number of marks on screen now.
    int getMarksOnScreen() const;
    /// The multiplier labels made so far.
    const std::vector<zen::RefPtr<zen::LabelFixedWidth>>& getMultiplierLabels() const { return m_vMultLabels; }
    /// The score labels made so far.
    const std::vector<zen::RefPtr<zen::LabelFixedWidth>>& getScoreLabels() const { return m_vScoreLabels; }
    /// The sprint's speed lines.
    zen::ParticleSystem* getSpeedLine() const { return m_pSpeedLine; }
    /// Boss explosion effect i (0 to 3).
    zen::ParticleSystem* getBossParticle(int i) const;
    /// The five animations: explode, actor die, boss explode, monster hit, pet explosion.
    zen::Animation* getExplodeAnimation() const { return m_pExplode.get(); }
    zen::Animation* getActorDieAnimation() const { return m_pActorDie.get(); }
    zen::Animation* getBossExplodeAnimation() const { return m_pBossExplode.get(); }
    zen::Animation* getMonsterHitAnimation() const { return m_pMonsterHit.get(); }
    zen::Animation* getPetExplodeAnimation() const { return m_pPetExplode.get(); }

    /// Use create(); public for the engine's two-phase construction.
    CFrontStaticLayer() = default;

private:
    /// The one-shot sprite effects, each with its own pool of sprites.
    enum Effect {
        kEffectExplode,
        kEffectBossExplode,
        kEffectActorDie,
        kEffectMonsterHit,
        kEffectPetExplode,
        kEffectCount
    };
    /// A sprite of an effect and the action that plays it once and takes it off the screen.
    struct EffectSlot {
        zen::RefPtr<zen::Sprite> sprite;
        zen::RefPtr<zen::Action> play;
    };
    /// Plays effect `effect` once at p on a sprite that is then removed (and kept for reuse).
    void playEffect(Effect effect, const zen::Point& p, float scale, float rotation);
    /// The animation of an effect.
    zen::Animation* effectAnimation(Effect effect) const;
    /// A free label of `labels` (its fade action at the same index of `fades`), or a new one of
    /// the font; null when the font is missing.
    zen::LabelFixedWidth* freeLabel(std::vector<zen::RefPtr<zen::LabelFixedWidth>>& labels,
                                    std::vector<zen::RefPtr<zen::Action>>& fades, const char* font, int glyphWidth,
                                    int glyphHeight, zen::Action** fade);
    /// Called by the third flash line before it goes.
    void onLastLineDone(zen::Node* line);

    zen::RefPtr<zen::Animation> m_pExplode;                         ///< "explode_%d.png", 0.05 s
    zen::RefPtr<zen::Animation> m_pActorDie;                        ///< "actor_die_%d.png", 0.08 s
    zen::RefPtr<zen::Animation> m_pBossExplode;                     ///< "boss_explode_%d.png", 0.08 s
    zen::RefPtr<zen::Animation> m_pMonsterHit;                      ///< "monster_hit_%d.png", 0.05 s
    zen::RefPtr<zen::Animation> m_pPetExplode;                      ///< "pet_explo_%d.png", 0.03 s
    zen::ParticleSystem* m_pSpeedLine = nullptr;                    ///< child, stopped
    zen::ParticleSystem* m_aBossParticles[kBossParticleCount] = {}; ///< children, stopped
    zen::Point m_obBossExplodePos;                                  ///< where the last boss died
    std::vector<WarningMark> m_vMarks;                              ///< in creation order
    std::vector<zen::RefPtr<zen::LabelFixedWidth>> m_vMultLabels;   ///< reusable multiplier labels
    std::vector<zen::RefPtr<zen::LabelFixedWidth>> m_vScoreLabels;  ///< reusable score labels
    std::vector<zen::RefPtr<zen::Action>> m_vMultFades;             ///< fade of each multiplier label
    std::vector<zen::RefPtr<zen::Action>> m_vScoreFades;            ///< fade of each score label
    std::vector<EffectSlot> m_aEffectPools[kEffectCount];           ///< sprites of finished effects are free
};
