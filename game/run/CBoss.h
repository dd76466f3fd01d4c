#pragma once
// The stage boss: enters from the top, stops at its attack height, fires boss bullet patterns
// by a timed attack schedule, calls two rows of minions at its second phase, and either dies
// (explosion, score by kill speed, a shower of articles) or leaves downward.

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/data/TableRows.h"
#include "game/run/CMonster.h"

namespace zen {
class ParticleSystem;
} // namespace zen

class CBossBullet;

/// The boss's life states.
enum BossState : int {
    BOSS_STATE_WAIT = 0,   ///< waiting for its entrance
    BOSS_STATE_ENTER = 1,  ///< flying down to its attack height
    BOSS_STATE_ATTACK = 2, ///< attacking; the only state in which it can be hurt
    BOSS_STATE_LEAVE = 3,  ///< schedule over, flying down off the screen
    BOSS_STATE_DEAD = 4,   ///< killed; disappears after bossDisappearTime
};

/// The boss. Times are seconds, speeds design units per second, angles radians (0 straight
/// down, positive to the left) unless said otherwise.
class CBoss : public CMonster {
public:
    /// Number of broken fires lit when the boss's hp is below half.
    static constexpr int kBrokenFireCount = 5;
    /// Speed of the entrance, design units per second.
    static constexpr float kEnterSpeed = 200.f;
    /// Fastest boss bullet, design units per second.
    static constexpr int kMaxBulletSpeed = 600;
    /// Delay between the two shots of attack mode 2.
    static constexpr float kMode2Delay = 0.5f;

    /// A boss of the current stage with a random attribute. Autoreleased; null (logged) without a boss row.
    static CBoss* create();
    /// Row, level, attribute, picture, effects, life bar and attack schedule; false without a row or a picture.
    bool init() override;
    ~CBoss() override;

    // ---- overrides of the monster ---------------------------------------------------------
    /// Damage, only while attacking; kills the boss when hp falls below 1.
    void beinjure(int damage) override;
    /// True while visible with max hp > 0.
    bool isAlive() const override;
    /// True.
    bool isBoss() const override;
    /// Nothing: a boss is beaten by damage only (a sprinting hero passes through it).
    void kill(bool noBonus) override;
    /// Boss speed (the stage's actorSpeed), design units per second.
    float getSpeed() const override { return m_fBossSpeed; }
    void setSpeed(float speed) override { m_fBossSpeed = speed; }

    // ---- virtual operations added, in slot order ------------------------------------------
    using CMonster::step;
    /// One frame of dt seconds: entrance, attack schedule, leaving; ticks its bullets.
    virtual void step(float dt);
    /// Boss level, drawn between the row's bossLevelMin and bossLevelMax.
    virtual int getLevel() const { return m_nLevel; }
    virtual void setLevel(int level) { m_nLevel = level; }
    /// The boss's copy of its boss table row.
    virtual const BossData& getBossData() const { return m_obBossData; }
    /// Attack phases passed.
    virtual int getState() const { return m_nPhase; }
    /// Seconds spent attacking.
    virtual float getTickCount() const { return m_fTickCount; }
    /// Seconds left of the attack schedule (-1 before it is set).
    virtual float getCloseCountDown() const { return m_fCloseCountDown; }

    // ---- schedule and attacks -------------------------------------------------------------
    /// Waits `seconds` (game time) in state 0, then readyDone enters state 1.
    void getReady(float seconds);
    /// The end of the wait: the entrance starts.
    void readyDone(float dt);
    /// One attack of the current round (scheduled every attackInterval while a round runs).
    void scheduleAttack(float dt);
    /// The pause between rounds is over: the next step may start a new round.
    void scheduleRoundOfAttackDone(float dt);
    /// Three bullets spread 15° apart from the lower edge.
    void attackMode1();
    /// One bullet aimed at the hero from the left; the right one follows 0.5 s later.
    void attackMode2();
    /// The second, right-hand shot of attack mode 2.
    void attackMode2_2(float dt);
    /// A free or new boss bullet at the current row's bullet speed; null when the schedule is empty.
    CBossBullet* getBullet();

    // ---- death ----------------------------------------------------------------------------
    /// The kill: explosion, shake, bullets removed, score; destory() after bossDisappearTime.
    void die();
    /// The scheduled end of the death (and of the leave): drops (when dead), then the boss phase ends.
    void destory();
    /// destory() as a scheduled callback.
    void destoryScheduled(float dt);
    /// Queues the articles of the row's drop list as pending drops.
    void dropDownArticle();
    /// Two rows of six minions below the boss (phase 2).
    void appearMonsters();

    // ---- rules ----------------------------------------------------------------------------
    /// One attack row with its timing scaled for stage `stage` (values below 1 count as 1).
    static BossAttackData scaleAttack(const BossAttackData& row, int stage);
    /// Points for a kill in `phase` at `level`: floor(3 / (phase + 3) × (score + (level − bossLevelMin − 4) × 200)).
    static int killScore(const BossData& row, int phase, int level);
    /// Monster id of the minions of stage `stage`: 101 up to stage 2, 106 past stage 8, stage + 98 between.
    static int minionId(int stage);
    /// The most bullets a fight on `schedule` can fire (bullets are never reused within a fight).
    static std::size_t bulletsForSchedule(const std::deque<BossAttackData>& schedule);

    // ---- inspection -----------------------------------------------------------------------
    /// Life state (BossState).
    BossState getBossState() const { return m_eBossState; }
    /// Index into the current row's attack modes; -1 when no round runs.
    int getAttackIndex() const { return m_nAttackIndex; }
    /// The attack schedule, current row at the back.
    const std::deque<BossAttackData>& getAttackSchedule() const { return m_dqAttack; }
    /// The boss's one random missile has been announced.
    bool getMissileFired() const { return m_bMissileFired; }
    /// The boss's bullets (retained).
    const std::vector<zen::RefPtr<CBossBullet>>& getBossBullets() const { return m_vBullets; }
    /// Bullets made when the fight began and not fired yet (no body, no parent).
    std::size_t getReservedBulletCount() const { return m_vReserve.size(); }
    /// The point at fractions (px, py) of the boss's box from its lower left corner, design units.
    zen::Vec2 bossPoint(float px, float py) const;
    /// True once the broken fires have been lit.
    bool areBrokenFiresLit() const;
    /// Broken fire i (0..4).
    zen::ParticleSystem* getBrokenFire(int i) const;

private:
    /// Takes every boss bullet off the display with its body and empties the list.
    void releaseBullets();
    CBoss() = default;
    /// A bullet from boss point (px, py) at `angle` radians; false without a bullet.
    bool fireBullet(float px, float py, float angle);
    /// The angle of a bullet at `from` aimed at the hero (0 without a hero).
    static float aimAtHero(const zen::Vec2& from);
    /// Puts a free bullet back on the display (beside the boss when there is no display).
    void reattachBossBullet(CBossBullet* bullet);
    /// Lights the five broken fires at random points of the boss.
    void lightBrokenFires();
    /// Makes every bullet the schedule can fire, so that volleys allocate nothing.
    void reserveBullets();

    BossData m_obBossData;
    int m_nLevel = 1;
    float m_fBossSpeed = 0;
    BossState m_eBossState = BOSS_STATE_WAIT;
    std::deque<BossAttackData> m_dqAttack;
    int m_nAttackIndex = -1;
    int m_nPhase = 0;
    float m_fTickCount = 0;
    float m_fCloseCountDown = -1;
    bool m_bMissileFired = false;
    float m_fBossMoveAccumulator = 0;
    std::vector<zen::RefPtr<CBossBullet>> m_vBullets;
    std::vector<zen::RefPtr<CBossBullet>> m_vReserve; ///< made ahead, taken from the back
    zen::RefPtr<zen::ParticleSystem> m_aTails[2];
    zen::RefPtr<zen::ParticleSystem> m_aBrokenFires[kBrokenFireCount];
};
