#pragma once
// An enemy that falls towards the hero in a wave: takes damage, shows a life bar once hit,
// shakes and flashes, can be slowed, dies with an explosion, a score and a weighted drop, and
// counts the wave down when it crosses the wave trigger line.

#include "engine/actions/Animate.h"
#include "engine/base/RefPtr.h"
#include "game/data/GameEnums.h"
#include "game/data/TableRows.h"
#include "game/run/CPhysicsObject.h"

namespace zen {
class Action;
class Animation;
class ProgressTimer;
class Sprite;
} // namespace zen

/// A pooled monster. Speeds are design units per second, times seconds. A monster is alive
/// while it is visible and has max hp > 0; a killed one stays invisible until recycled.
class CMonster : public CPhysicsObject {
public:
    /// Seconds of grey tint after a hit.
    static constexpr float DefaultBeinjureCount = 0.05f;
    /// Seconds a hit monster shakes (and is tinted grey) after damage.
    static constexpr float kHitShakeTime = 0.2f;
    /// Sideways shake of a hit monster, design units either way of its column.
    static constexpr float kHitShakeOffset = 2.f;
    /// Slow remaining of a monster that is not slowed, seconds.
    static constexpr float kSlowOff = -0.1f;
    /// Body position of a parked monster or missile, metres (x is negative, y positive).
    static constexpr float kParkedMetres = 16777216.f;
    /// Highest monster id that scrolls with the hero (boss minions have larger ids).
    static constexpr int kLastScrollingId = 100;
    /// The id of the blast monster, whose death clears its row.
    static constexpr int kBlastMonsterId = 0;

    /// A monster of table id `id`. Autoreleased; null (logged) on failure.
    static CMonster* createWithId(int id);
    /// Sprite, life bar, frozen sprite, then switchType(id); false when a part is missing.
    bool initWithId(int id);
    ~CMonster() override;

    // ---- virtual operations in slot order ------------------------------------------------
    /// One frame of dt seconds: shake, slow, whole-unit fall (and scroll for ids ≤ 100), tint.
    virtual void step(float dt, bool moveDown);
    /// Takes `damage` hit points; dies (drop, effects, score) when hp falls to 0 or below.
    virtual void beinjure(int damage);
    /// Dies without damage (no-op when already invisible); noBonus suppresses the distance bonus.
    virtual void kill(bool noBonus);
    /// True while visible with max hp > 0.
    virtual bool isAlive() const;
    /// False: a plain monster.
    virtual bool isBoss() const;
    /// Monster table id (also the node tag); -1 before the first switchType.
    virtual int getId() const { return m_nId; }
    /// Still counts for the current wave.
    virtual bool getCountable() const { return m_bCountable; }
    virtual void setCountable(bool countable) { m_bCountable = countable; }
    /// Own falling speed, design units per second.
    virtual float getSpeed() const { return m_fSpeed; }
    virtual void setSpeed(float speed) { m_fSpeed = speed; }
    /// Kept for the accessors only.
    virtual ArticleType getDropArticle() const { return m_eDropArticle; }
    virtual void setDropArticle(ArticleType article) { m_eDropArticle = article; }
    /// Elemental attribute (used against bosses).
    virtual MonsterAttr getMonsterAttr() const { return m_eMonsterAttr; }
    virtual void setMonsterAttr(MonsterAttr attr) { m_eMonsterAttr = attr; }
    /// The looping animation "monster%d_ani" (retained), or null.
    virtual zen::Animation* getAnimation() const { return m_pAnimation.get(); }
    virtual void setAnimation(zen::Animation* animation);
    /// The action that loops the animation; one per monster, reused for every kind it becomes.
    zen::Action* getAnimationLoop() const { return m_pAnimationLoop.get(); }

    /// Entering the scene runs the stored animation forever.
    void onEnter() override;

    // ---- set-up ---------------------------------------------------------------------------
    /// Switches to table id `id` (animation, life bar place, max hp, body radius) when it differs; then resetHp(max hp).
    void switchType(int id);
    /// Max hp and hp = hp; life bar full and hidden.
    void resetHp(int hp);
    /// Radius of the circle fixture = 0.35 × x scale × content width / 128 metres.
    void resetShape();
    /// Remembers x as the column and moves there (design units).
    void setOriginalPosition(float x, float y);
    /// Same as setDropArticle.
    void setDrops(ArticleType article) { setDropArticle(article); }
    /// Shows or hides both life bar parts.
    void setLifeBarVisible(bool visible);
    /// Slows the monster: `factor` of its own speed is removed for max(remaining, seconds) s.
    void setSlowFactor(float factor, float seconds);

    // ---- per frame and events -------------------------------------------------------------
    /// Counts the grey hit tint down by dt seconds and tints grey while it runs, white after.
    void beinjureTick(float dt);
    /// A bullet hit at `point` (design units): a hit spark near it while alive.
    void collideBullet(const zen::Vec2& point);
    /// Crossed the wave trigger: no longer countable; killed during the opening sprint.
    void collideWaveTrigger();
    /// Back to the pool: visible, off the display, protections reset, body parked.
    void recycle();

    /// The article id (ArticleType + 1) a drop roll of `r` (0 ≤ r < total weight) picks from
    /// `row`'s drop list; -1 when the roll falls past the list or the row has no weight.
    static int pickDrop(const MonsterData& row, long r);

    // ---- inspection -----------------------------------------------------------------------
    /// Current hit points.
    int getHp() const { return m_nHp; }
    /// Hit points of a fresh monster of this id.
    int getMaxHp() const { return m_nMaxHp; }
    /// x of the column the monster was placed in, design units.
    float getColumnX() const { return m_fColumnX; }
    /// Seconds since the last damage.
    float getTimeSinceHit() const { return m_fTimeSinceHit; }
    /// Seconds of grey tint left.
    float getHitTintTime() const { return m_fHitTintTime; }
    /// Fractional downward movement not yet applied, design units in (-1, 0].
    float getMoveAccumulator() const { return m_fMoveAccumulator; }
    /// Fraction of the own speed removed while slowed.
    float getSlowFactor() const { return m_fSlowFactor; }
    /// Seconds of slow left (≤ 0: not slowed).
    float getSlowRemain() const { return m_fSlowRemain; }
    /// The life bar (horizontal bar progress timer).
    zen::ProgressTimer* getLifeBar() const { return m_pLifeBar.get(); }
    /// The life bar's background.
    zen::Sprite* getLifeBarBackground() const { return m_pLifeBarBg.get(); }
    /// The frozen overlay shown while slowed.
    zen::Sprite* getFrozenSprite() const { return m_pFrozenSprite.get(); }

protected:
    CMonster() = default;
    /// The shared tail of both deaths: invisible, drop or blast row, effects, score.
    void dieWith(const MonsterData* dropRow, bool noBonus);
    /// Rolls `row`'s drop list and queues the pending drop.
    void dropArticle(const MonsterData* row);
    /// Explosion and sound on the front static layer.
    void showDeathEffects();
    /// Recolours the sprite (the life bar is not tinted).
    void tint(uint8_t grey);
    /// Runs the animation loop unless it already runs.
    void runAnimationLoop();

    zen::RefPtr<zen::Sprite> m_pLifeBarBg;
    zen::RefPtr<zen::ProgressTimer> m_pLifeBar;
    zen::RefPtr<zen::Sprite> m_pFrozenSprite;
    zen::RefPtr<zen::Animation> m_pAnimation;
    zen::RefPtr<zen::Action> m_pAnimationLoop; ///< the animation repeated forever, reused
    zen::RefPtr<zen::Animate> m_pAnimate;      ///< the loop's inner action, given each new animation

    int m_nMaxHp = 0;
    int m_nHp = 0;
    float m_fColumnX = 0;
    bool m_bShakeToggle = false;
    float m_fTimeSinceHit = 3.4028235e38f;
    float m_fHitTintTime = 0;
    float m_fMoveAccumulator = 0;
    float m_fSlowFactor = 1.0f;
    float m_fSlowRemain = kSlowOff;
    int m_nId = -1;
    bool m_bCountable = true;
    float m_fSpeed = 0;
    ArticleType m_eDropArticle = ARTICLE_NONE;
    MonsterAttr m_eMonsterAttr = MONSTER_ATTR_1;
};
