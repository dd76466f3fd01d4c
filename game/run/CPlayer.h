#pragma once
// The hero of a run: steered sideways, fires by itself, carries up to two pets, runs the
// timed props (sprint, magnet, double score, double injure, skill, slow) and its own hit,
// revive and death sequences, and produces the scroll delta that moves the world.

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/data/GameEnums.h"
#include "game/run/CPhysicsObject.h"

namespace zen {
class Animation;
class ParticleSystem;
class Sprite;
} // namespace zen

class CBullet;
class CMissile;
class CMonster;
class CPet;

/// The hero. Durations and timers are seconds; positions and speeds design units (per second).
/// A remaining time <= 0 means the prop is off.
class CPlayer : public CPhysicsObject {
public:
    /// Number of collect sparkles the hero cycles through.
    static constexpr int kCollectEffectCount = 10;
    /// Scroll speed during the opening sprint, design units per second.
    static constexpr float kOpeningSprintSpeed = 2000.f;
    /// Sprint remaining time of an opening sprint: only its distance ends it.
    static constexpr float kOpeningSprintRemain = 2147483648.f;
    /// Seconds a cut prop is left with, so that the next step ends it.
    static constexpr float kCutRemain = 0.001f;
    /// The revive protection lasts until the revive timer falls to this value.
    static constexpr float kReviveProtectEnd = -0.5f;
    /// Revive timer set by a revive (then 0.5 s more of protection without sprint speed).
    static constexpr float kReviveTime = 1.0f;
    /// Seconds between two ghosts of the slow prop.
    static constexpr float kGhostInterval = 0.05f;
    /// Magnet range of actor type 2, design units.
    static constexpr int kWoman2MagnetRange = 200;
    /// Fewest seconds between two shots.
    static constexpr float kMinShootRate = 0.01f;
    /// Sound id meaning "no sound playing".
    static constexpr unsigned kNoSound = ~0u;

    /// The sprite sheet file of the hero `actor`.
    static std::string sheetName(ActorType actor);

    /// The hero of the archive's selected actor. Autoreleased; null (logged) on failure.
    static CPlayer* create();
    /// Loads the selected actor's sprite sheet.
    CPlayer();
    /// Removes the actor's sprite sheet again.
    ~CPlayer() override;
    /// Sprite, abilities, animations, pets and effects, then reset(); false when any is missing.
    bool init() override;
    /// Leaving the scene (a relay replaces the hero, the run ends) ends a running slow and skill.
    void onExit() override;

    // ---- abilities and state (accessor pairs, in slot order) ------------------------------
    /// Normal scroll speed, design units per second.
    virtual float getSpeed() const { return m_fSpeed; }
    virtual void setSpeed(float speed) { m_fSpeed = speed; }
    /// Bullet damage, hit points.
    virtual int getDamage() const { return m_nDamage; }
    virtual void setDamage(int damage) { m_nDamage = damage; }
    /// Seconds between two shots.
    virtual float getShootRate() const { return m_fShootRate; }
    virtual void setShootRate(float rate) { m_fShootRate = rate; }
    /// Damage of a skill bullet, hit points.
    virtual float getSkillDamage() const { return m_fSkillDamage; }
    virtual void setSkillDamage(float damage) { m_fSkillDamage = damage; }
    /// Skill duration, seconds.
    virtual float getSkillDuration() const { return m_fSkillDuration; }
    virtual void setSkillDuration(float seconds) { m_fSkillDuration = seconds; }
    /// Damage factor of the second bullet of a double shot.
    virtual float getDoubleInjureMult() const { return m_fDoubleInjureMult; }
    virtual void setDoubleInjureMult(float mult) { m_fDoubleInjureMult = mult; }
    /// Double injure duration, seconds.
    virtual float getDoubleInjureDuration() const { return m_fDoubleInjureDuration; }
    virtual void setDoubleInjureDuration(float seconds) { m_fDoubleInjureDuration = seconds; }
    /// Scroll speed while sprinting, design units per second.
    virtual float getSprintMult() const { return m_fSprintMult; }
    virtual void setSprintMult(float speed) { m_fSprintMult = speed; }
    /// Sprint duration, seconds.
    virtual float getSprintDuration() const { return m_fSprintDuration; }
    virtual void setSprintDuration(float seconds) { m_fSprintDuration = seconds; }
    /// Magnet range, design units.
    virtual int getMagnetRange() const { return m_nMagnetRange; }
    virtual void setMagnetRange(int range) { m_nMagnetRange = range; }
    /// Magnet duration, whole seconds.
    virtual int getMangetDuration() const { return m_nMangetDuration; }
    virtual void setMangetDuration(int seconds) { m_nMangetDuration = seconds; }
    /// Deadly multiplier (read from the upgrades; deadly shots kill outright).
    virtual float getDeadlyMult() const { return m_fDeadlyMult; }
    virtual void setDeadlyMult(float mult) { m_fDeadlyMult = mult; }
    /// Probability 0..1 that a single shot is deadly.
    virtual float getDeadlyProb() const { return m_fDeadlyProb; }
    virtual void setDeadlyProb(float prob) { m_fDeadlyProb = prob; }
    /// Score factor while double score runs.
    virtual float getDoubleScoreMult() const { return m_fDoubleScoreMult; }
    virtual void setDoubleScoreMult(float mult) { m_fDoubleScoreMult = mult; }
    /// Double score duration, seconds.
    virtual float getDoubleScoreDuration() const { return m_fDoubleScoreDuration; }
    virtual void setDoubleScoreDuration(float seconds) { m_fDoubleScoreDuration = seconds; }
    /// Time scale while slow runs.
    virtual float getSlowMult() const { return m_fSlowMult; }
    virtual void setSlowMult(float mult) { m_fSlowMult = mult; }
    /// Slow duration, real seconds.
    virtual float getSlowDuration() const { return m_fSlowDuration; }
    virtual void setSlowDuration(float seconds) { m_fSlowDuration = seconds; }
    /// Seconds left of the die sprint; <= 0 off.
    virtual float getDieRushCount() const { return m_fDieRushCount; }
    virtual void setDieRushCount(float seconds) { m_fDieRushCount = seconds; }
    /// Owned pet id in the left slot (0 none).
    virtual int getLeftPetId() const { return m_nLeftPetId; }
    virtual void setLeftPetId(int id) { m_nLeftPetId = id; }
    /// Owned pet id in the right slot (0 none).
    virtual int getRightPetId() const { return m_nRightPetId; }
    virtual void setRightPetId(int id) { m_nRightPetId = id; }
    /// Scroll delta of the last frame, whole design units.
    virtual int getDistDelta() const { return m_nDistDelta; }
    virtual void setDistDelta(int delta) { m_nDistDelta = delta; }
    /// The opening sprint flag.
    virtual bool getOpeningSprint() const { return m_bOpeningSprint; }
    /// Run distance at which the opening sprint ends.
    virtual float getOpeningSprintDist() const { return m_fOpeningSprintDist; }
    /// Hero animation (looped); the setter retains the new one and releases the old one.
    virtual zen::Animation* getAnimation() const { return m_pAnimation.get(); }
    virtual void setAnimation(zen::Animation* animation);
    /// Tail animation.
    virtual zen::Animation* getTailAnimation() const { return m_pTailAnimation.get(); }
    virtual void setTailAnimation(zen::Animation* animation);
    /// Animation played when the hero spends an extra life.
    virtual zen::Animation* getDieForReviveAnimation() const { return m_pDieForReviveAnimation.get(); }
    virtual void setDieForReviveAnimation(zen::Animation* animation);
    /// Animation played when the hero comes back.
    virtual zen::Animation* getReviveAnimation() const { return m_pReviveAnimation.get(); }
    virtual void setReviveAnimation(zen::Animation* animation);

    // ---- frame and control ----------------------------------------------------------------
    /// One frame of dt seconds (already scaled by the time scale).
    void step(float dt);
    /// Ends magnet, double score, double injure and sprint, clears shooting and the opening
    /// sprint, centres the hero horizontally and makes it a normal, fully opaque, animated hero.
    void reset();
    /// Steers by dx design units within the visible width (30 % of the hero may stick out); not while hit or dead.
    void moveHorizontal(float dx);
    /// True while a sprint or the opening sprint runs.
    bool isSprint() const;
    /// True while the opening sprint runs (and the hero has a sprint at all).
    bool isOpeningSprint() const;

    // ---- props ----------------------------------------------------------------------------
    /// Sprint prop: restarts the full sprint time; cuts a running skill and slow.
    void setSprint();
    /// Opening sprint until the run distance exceeds `distance`.
    void setOpeningSprint(float distance);
    /// Magnet prop: restarts the full magnet time.
    void setMagnet();
    /// Double score prop: restarts the full double score time.
    void setDoubleScore();
    /// Double injure prop: restarts the full double injure time.
    void setDoubleInjure();
    /// Skill: spends one of the run's skill uses and one skill prop of the archive; not extended while running.
    void setSkill();
    /// Slow: spends one of the run's slow uses and one slow prop of the archive; not extended while running.
    void setSlowTime();
    /// Die sprint of `seconds` (when not already running): the hero flies on untouchable, then dies.
    void setDieRush(float seconds);
    /// Sprint visuals on, the body widened to 0.55 of the width, the speed lines started.
    void startSprint();
    /// Sprint visuals off, every enemy on screen killed, the body back to 0.25 of the width, speed lines ended.
    void endSprint();
    /// The magnet particle restarted at the hero's centre.
    void startMagnet();
    /// The magnet particle stopped.
    void endMagnet();
    /// The double score aura shown, looping its animation.
    void startDoubleScore();
    /// The double score aura stopped and hidden.
    void endDoubleScore();
    /// Nothing to show: shooting turns to double bullets while the timer runs.
    void startDoubleInjure();
    /// Nothing to undo.
    void endDoubleInjure();
    /// The beam shown and pulsing, its particle and looping sound started, the main layer shaking.
    void startSkill();
    /// The beam hidden, its particle and sound stopped, the shaking ended.
    void endSkill();
    /// Ghosts every 0.05 s, the run's time scale set to slowMult, music silenced, heartbeat looping.
    void startSlow();
    /// Ghosts stopped, time scale 1, music back, heartbeat stopped.
    void endSlow();
    /// The hero flies on untouchable and blinking; the frozen run resumes.
    void startDieSprint();
    /// The die sprint is over: the hero dies.
    void endDieSprint();
    /// Leaves one fading ghost of the hero (scheduled every 0.05 s while slow runs).
    void leaveGhost(float dt);

    // ---- collisions -----------------------------------------------------------------------
    /// A living monster touched the hero: killed while sprinting, else the hero is hit.
    void collideMonster(CMonster* monster);
    /// A visible missile touched the hero: it explodes while sprinting, else the hero is hit.
    void collideMissile(CMissile* missile);
    /// A boss bullet touched the hero.
    void collideBullet();
    /// What a collision that hits the hero came from (QA figures and replays read it).
    enum HitCause : int {
        HIT_BY_NONE = 0,        ///< not hit yet this run
        HIT_BY_MONSTER = 1,     ///< a monster
        HIT_BY_MISSILE = 2,     ///< a missile
        HIT_BY_BOSS_BULLET = 3, ///< a boss bullet
    };
    /// What the last hit that counted came from.
    HitCause getLastHitCause() const { return m_eLastHitCause; }
    /// An article touched the hero at `point` (world design units): the next collect sparkle plays there.
    void collideArticle(const zen::Vec2& point);

    // ---- hit, revive, death ---------------------------------------------------------------
    /// A hit: spends an extra life (revive animation) or asks for a revive; nothing while protected.
    void hit();
    /// Plays the extra-life sequence, then reviving().
    void reviveAnimation();
    /// Brings the hero back where it was, clears the screen and protects it for 1.5 s.
    void reviving();
    /// Explodes and fades out, then dieAnimationDone(); nothing with the invincible switch on.
    void die();
    /// After `delay` seconds resumes the game layer and dies (cancelled by cancelDieAnimation).
    void runDieAnimation(float delay);
    /// Cancels a death scheduled by runDieAnimation.
    void cancelDieAnimation();
    /// The scheduled death of runDieAnimation.
    void dieAnimationScheduled(float dt);
    /// The death animation ended: the run ends.
    void dieAnimationDone();

    // ---- bullets --------------------------------------------------------------------------
    /// A bullet from the pool (speed reset, visible, not a skill bullet) or a new one, already
    /// appended to the active bullets (which keep it alive); null on failure.
    CBullet* getBullet();
    /// One shot: a skill bullet during the skill, else a plain one with a deadly roll.
    void shootBullet();
    /// Two bullets side by side, the second with damage x doubleInjureMult.
    void shootDoubleBullet();
    /// Parks every active bullet and puts it into the pool.
    void recycleAllBullets();
    /// Queues the bodies of every hero and pet bullet for destruction (before the hero is discarded).
    void queueBulletBodies();

    // ---- inspection -----------------------------------------------------------------------
    /// The actor type of the hero (also its node tag).
    ActorType getActorType() const { return m_eActorType; }
    /// Life state.
    ActorState getState() const { return m_eState; }
    /// True when the hero can be hurt: neither hit nor dead.
    bool canBeHurt() const { return m_eState != ACTOR_STATE_HIT && m_eState != ACTOR_STATE_DIE; }
    /// Bullet attribute of the hero.
    BulletAttr getBulletAttr() const { return m_eBulletAttr; }
    /// Free revives left.
    int getExtraLife() const { return m_nExtraLife; }
    void setExtraLife(int lives) { m_nExtraLife = lives; }
    /// Revive protection timer (protected while > -0.5).
    float getReviveTime() const { return m_fReviveTime; }
    /// Real seconds since the last shot.
    float getShootTime() const { return m_fShootTime; }
    /// Seconds left of each prop (<= 0 off).
    float getDoubleScoreRemain() const { return m_fDoubleScoreRemain; }
    float getDoubleInjureRemain() const { return m_fDoubleInjureRemain; }
    float getSprintRemain() const { return m_fSprintRemain; }
    float getMagnetRemain() const { return m_fMagnetRemain; }
    float getSkillRemain() const { return m_fSkillRemain; }
    float getSlowRemain() const { return m_fSlowRemain; }
    /// True while the prop runs.
    bool isDoubleScore() const { return m_fDoubleScoreRemain > 0; }
    bool isDoubleInjure() const { return m_fDoubleInjureRemain > 0; }
    bool isMagnet() const { return m_fMagnetRemain > 0; }
    bool isSkill() const { return m_fSkillRemain > 0; }
    bool isSlow() const { return m_fSlowRemain > 0; }
    bool isDieRush() const { return m_fDieRushCount > 0; }
    /// Bullets in flight, in firing order.
    const std::vector<zen::RefPtr<CBullet>>& getActiveBullets() const { return m_vBullets; }
    /// Parked bullets.
    const std::vector<zen::RefPtr<CBullet>>& getBulletPool() const { return m_vBulletPool; }
    /// The pets (null when absent).
    CPet* getLeftPet() const { return m_pLeftPet.get(); }
    CPet* getRightPet() const { return m_pRightPet.get(); }
    /// Index of the collect sparkle that played last (0..9).
    int getCollectEffectIndex() const { return m_nCollectEffectIndex; }
    /// The collect sparkles.
    zen::ParticleSystem* getCollectEffect(int i) const;
    /// The skill beam sprite.
    zen::Sprite* getSkillSprite() const { return m_pSkillSprite.get(); }
    /// The double score sprite.
    zen::Sprite* getDoubleScoreSprite() const { return m_pDoubleScoreSprite.get(); }
    /// The sprint wing sprites (0 left, 1 right).
    zen::Sprite* getSprintWing(int i) const { return i == 0 ? m_pSprintLeft.get() : m_pSprintRight.get(); }
    /// The magnet particle.
    zen::ParticleSystem* getMagnetParticle() const { return m_pMagnetParticle.get(); }
    /// The revive fire particle.
    zen::ParticleSystem* getReviveFire() const { return m_pReviveFire.get(); }
    /// Id of the looping skill sound, kNoSound when none.
    unsigned getSkillSoundId() const { return m_nSkillSoundId; }
    /// Id of the looping heartbeat of the slow prop, kNoSound when none.
    unsigned getHeartbeatSoundId() const { return m_nHeartbeatSoundId; }

private:
    /// Reads the eight ability pairs of the selected actor's upgrade levels.
    void loadAbilities();
    /// A stopped particle of `file` added at z; null (logged) when it cannot be read.
    zen::ParticleSystem* addStoppedParticle(const char* file, int z);
    /// Sets the half-extents of the body box to (fx x s x w, 0.35 x s x h).
    void setBodyWidthFactor(float fx);
    /// The hero's centre in its own space.
    zen::Vec2 centre() const;
    /// Puts a bullet back into the pool, parked.
    void parkBullet(CBullet* bullet);
    /// Counts a prop timer down by `amount`; true when it has just run out (or the hero is down).
    bool countDown(float& remain, float amount);

    ActorType m_eActorType = ACTOR_MAN;
    ActorState m_eState = ACTOR_STATE_NONE;
    HitCause m_eIncomingHit = HIT_BY_NONE;  ///< what the collision being handled came from
    HitCause m_eLastHitCause = HIT_BY_NONE; ///< what the last hit that counted came from
    BulletAttr m_eBulletAttr = BULLET_ATTR_NONE;
    int m_nAttackLevel = 0;

    float m_fSpeed = 200;
    int m_nDamage = 0;
    float m_fShootRate = 1;
    float m_fSkillDamage = 0;
    float m_fSkillDuration = 0;
    float m_fDoubleInjureMult = 1;
    float m_fDoubleInjureDuration = 0;
    float m_fSprintMult = 0;
    float m_fSprintDuration = 0;
    int m_nMagnetRange = 0;
    int m_nMangetDuration = 0;
    float m_fDeadlyMult = 0;
    float m_fDeadlyProb = 0;
    float m_fDoubleScoreMult = 1;
    float m_fDoubleScoreDuration = 0;
    float m_fSlowMult = 1;
    float m_fSlowDuration = 0;

    float m_fShootTime = 0;
    float m_fDoubleScoreRemain = -0.1f;
    float m_fDoubleInjureRemain = -0.1f;
    float m_fSprintRemain = -0.1f;
    float m_fMagnetRemain = -0.1f;
    float m_fSkillRemain = 0;
    float m_fSlowRemain = 0;
    float m_fDieRushCount = -1;
    bool m_bOpeningSprint = false;
    float m_fOpeningSprintDist = 0;
    int m_nDistDelta = 0;
    int m_nExtraLife = 0;
    float m_fReviveTime = -0.1f;
    int m_nCollectEffectIndex = 0;
    int m_nLeftPetId = 0;
    int m_nRightPetId = 0;

    std::vector<zen::RefPtr<CBullet>> m_vBullets;
    std::vector<zen::RefPtr<CBullet>> m_vBulletPool;

    zen::RefPtr<zen::ParticleSystem> m_aCollectEffects[kCollectEffectCount];
    zen::RefPtr<zen::Sprite> m_pDoubleScoreSprite;
    zen::RefPtr<zen::Sprite> m_pSkillSprite;
    zen::RefPtr<zen::Sprite> m_pSprintLeft;
    zen::RefPtr<zen::Sprite> m_pSprintRight;
    zen::RefPtr<zen::ParticleSystem> m_pActorEffect;
    zen::RefPtr<zen::ParticleSystem> m_pSprintParticle;
    zen::RefPtr<zen::ParticleSystem> m_pSkillParticle;
    zen::RefPtr<zen::ParticleSystem> m_pMagnetParticle;
    zen::RefPtr<zen::ParticleSystem> m_pReviveFire;
    unsigned m_nSkillSoundId = kNoSound;
    unsigned m_nHeartbeatSoundId = kNoSound;

    zen::RefPtr<CPet> m_pLeftPet;
    zen::RefPtr<CPet> m_pRightPet;

    zen::RefPtr<zen::Animation> m_pAnimation;
    zen::RefPtr<zen::Animation> m_pTailAnimation;
    zen::RefPtr<zen::Animation> m_pDieForReviveAnimation;
    zen::RefPtr<zen::Animation> m_pReviveAnimation;
};
