/*
 * Takes a pooled monster from the setup of its kind through movement, hits and death back to the
 * pool. switchType sets picture, hit circle and full hp; step moves it and fades the hit effects;
 * beinjure and kill both end in dieWith, which handles drop or blast, effects and score.
 * Invisibility is the mark of death that these methods test, so a dead monster cannot die twice.
 * recycle restores visibility but not hp, so a reused monster also needs switchType.
 */
#include "game/run/CMonster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include <box2d/box2d.h>

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPhysicsWorld.h"
#include "game/run/CPlayer.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CGameLayer.h"

namespace {

constexpr uint8_t kHitGrey = 150;

/// The run's front static layer, or null outside a game scene.
CFrontStaticLayer* frontLayer()
{
    CGameLayer* game = CObjectManager::sharedManager()->getGameLayer();
    return game ? game->getFrontStaticLayer() : nullptr;
}

} // namespace

CMonster* CMonster::createWithId(int id)
{
    auto* monster = new CMonster();
    if (!monster->initWithId(id)) {
        delete monster;
        zen::log("Monster %d cannot be created.", id);
        return nullptr;
    }
    monster->autorelease();
    return monster;
}

bool CMonster::initWithId(int id)
{
    if (!CPhysicsObject::init()) {
        return false;
    }
    zen::Sprite* background = zen::Sprite::createWithSpriteFrameName("hp_bar_bg.png");
    zen::Sprite* barSprite = zen::Sprite::createWithSpriteFrameName("hp_bar.png");
    zen::Sprite* frozen = zen::Sprite::create("game/effect/frozen.png");
    zen::ProgressTimer* bar = barSprite ? zen::ProgressTimer::create(barSprite) : nullptr;
    if (!background || !bar || !frozen) {
        return false;
    }
    m_pLifeBarBg = background;
    m_pLifeBar = bar;
    m_pFrozenSprite = frozen;

    background->setAnchorPoint(zen::Vec2{0.5f, 1.f});
    addChild(background);
    frozen->setVisible(false);
    addChild(frozen);
    bar->setType(zen::ProgressTimerType::Bar);
    bar->setAnchorPoint(zen::Vec2{0.5f, 1.f});
    bar->setMidpoint(zen::Vec2{0.f, 0.f});
    bar->setBarChangeRate(zen::Vec2{1.f, 0.f});
    addChild(bar);

    // The life bar sprites must exist by now, because switchType positions and resets them without
    // a null test.
    switchType(id);
    // switchType only logs a missing animation, so the field tells whether it succeeded.
    if (!m_pAnimation) {
        return false;
    }
    const zen::Size& size = getContentSize();
    frozen->setPosition(size.width / 2, size.height / 2);
    return true;
}

CMonster::~CMonster() = default;

void CMonster::setAnimation(zen::Animation* animation)
{
    if (animation == m_pAnimation.get()) {
        return;
    }
    // The loop is stopped before its animation is exchanged; the caller has to start it again with
    // runAnimationLoop.
    if (m_pAnimationLoop && m_pAnimationLoop->isRunning()) {
        stopAction(m_pAnimationLoop.get());
    }
    m_pAnimation = animation;
    if (!animation) {
        m_pAnimationLoop = nullptr;
        return;
    }
    // One loop serves every kind a pooled monster turns into: it is stopped above, given the new
    // animation and run again on the next return to the display, so respawning allocates nothing.
    if (m_pAnimate && m_pAnimationLoop && m_pAnimate->setAnimation(animation)) {
        return;
    }
    // Reached for the first animation, or when the existing action does not accept the new one.
    m_pAnimate = zen::Animate::create(animation);
    m_pAnimationLoop = m_pAnimate ? zen::RepeatForever::create(m_pAnimate.get()) : nullptr;
}

void CMonster::runAnimationLoop()
{
    if (m_pAnimationLoop && !m_pAnimationLoop->isRunning()) {
        runAction(m_pAnimationLoop.get());
    }
}

void CMonster::onEnter()
{
    CPhysicsObject::onEnter();
    runAnimationLoop();
}

void CMonster::switchType(int id)
{
    // A monster that respawns as the same kind keeps its picture, animation and shape, and only
    // its hp is refilled below.
    if (id != m_nId) {
        m_nId = id;
        setTag(id);
        char name[32];
        std::snprintf(name, sizeof name, "monster%d_ani", id);
        zen::Animation* animation = zen::AnimationCache::instance().getAnimation(name);
        if (animation && !animation->getFrames().empty()) {
            setDisplayFrame(animation->getFrames().front().frame.get());
            setAnimation(animation);
            // Off the display the loop is left stopped, and onEnter starts it later.
            if (isRunning()) {
                runAnimationLoop();
            }
        } else {
            zen::log("Monster animation %s is missing.", name);
        }
        const zen::Size& size = getContentSize();
        m_pLifeBarBg->setPosition(size.width / 2, 0);
        m_pLifeBar->setPosition(size.width / 2, 0);
        const MonsterData* row = CArchiveUtil::sharedArchive()->getMonsterData(id);
        // A kind without a data row gets 0 hp, which makes isAlive false, so bullets and the hero
        // ignore it.
        m_nMaxHp = row ? row->hp : 0;
        // The circle depends on the content size, so this must follow setDisplayFrame.
        resetShape();
    }
    resetHp(m_nMaxHp);
}

void CMonster::resetHp(int hp)
{
    m_nMaxHp = hp;
    m_nHp = hp;
    m_pLifeBar->setPercentage(100.f);
    setLifeBarVisible(false);
}

void CMonster::resetShape()
{
    // A width of 100 at scale 1 gives a radius of 35, so the circle spans 70 percent of the
    // picture. The scale is read only here; a later change of scale needs another call.
    CPhysicsWorld::setCircleRadius(m_pPhysicsBody, 0.35f * getScaleX() * getContentSize().width);
}

void CMonster::setOriginalPosition(float x, float y)
{
    // The column is kept apart from the position because the hit shake moves x to either side of
    // it.
    m_fColumnX = x;
    setLocation(x, y);
}

void CMonster::setLifeBarVisible(bool visible)
{
    m_pLifeBarBg->setVisible(visible);
    m_pLifeBar->setVisible(visible);
}

void CMonster::setSlowFactor(float factor, float seconds)
{
    m_fSlowFactor = factor;
    // The new factor replaces the old one, but the longer time wins: 3 seconds left and a new
    // slowdown of 1 second leave the new factor in force for 3 seconds.
    m_fSlowRemain = std::max(m_fSlowRemain, seconds);
    const zen::Size& size = getContentSize();
    m_pFrozenSprite->setPosition(size.width / 2, size.height / 2);
    m_pFrozenSprite->setVisible(true);
}

bool CMonster::isAlive() const
{
    return isVisible() && m_nMaxHp > 0;
}

bool CMonster::isBoss() const
{
    return false;
}

void CMonster::tint(uint8_t grey)
{
    setColor(zen::Color3B{grey, grey, grey});
}

void CMonster::step(float dt, bool moveDown)
{
    // Flipping at every step makes the shake below alternate between left and right.
    m_bShakeToggle = !m_bShakeToggle;

    float move = m_fSpeed * dt;
    if (m_fSlowRemain > 0) {
        // The factor is the share of speed taken away: speed 200, factor 0.25 and dt 0.1 move 15
        // units instead of 20.
        move = (1.f - m_fSlowFactor) * m_fSpeed * dt;
        m_fSlowRemain -= dt;
    } else {
        m_pFrozenSprite->setVisible(false);
    }
    // The hero's progress is added after the slowdown, so a frozen monster still scrolls at full
    // rate with the stage. Higher ids move by their own speed alone.
    if (m_nId <= kLastScrollingId) {
        if (CPlayer* player = CObjectManager::sharedManager()->getPlayer()) {
            move += static_cast<float>(player->getDistDelta());
        }
    }
    m_fMoveAccumulator += move;
    // Whole design units only; the remainder stays in (-1, 0]. A climbing monster (slow
    // factor above 1) moves up in whole units the same way, at its own speed.
    const float d = std::ceil(m_fMoveAccumulator);
    // An accumulator of 2.3 moves 3 units and keeps -0.7; another 2.3 makes 1.6, which moves 2 and
    // keeps -0.4. The units are taken out even when moveDown is false, so a held monster does not
    // catch up later.
    m_fMoveAccumulator -= d;

    const zen::Vec2& p = getPosition();
    if (m_fTimeSinceHit < kHitShakeTime) {
        m_fTimeSinceHit += dt;
        const float x = m_fColumnX + (m_bShakeToggle ? kHitShakeOffset : -kHitShakeOffset);
        setLocation(x, moveDown ? p.y - d : p.y);
        tint(kHitGrey);
    } else if (moveDown) {
        // Using the column x here also ends the sideways offset left by the shake.
        setLocation(m_fColumnX, p.y - d);
        tint(255);
    }
    // This runs last, so its tint is the one that remains after the step.
    beinjureTick(dt);
}

void CMonster::beinjureTick(float dt)
{
    if (m_fHitTintTime > 0) {
        m_fHitTintTime -= dt;
        tint(kHitGrey);
    } else {
        tint(255);
    }
}

void CMonster::beinjure(int damage)
{
    setLifeBarVisible(true);
    m_fTimeSinceHit = 0;
    // The subtraction is done in 64 bits and then clamped, so extreme damage cannot wrap around
    // and heal the monster.
    const long long hp = static_cast<long long>(m_nHp) - damage;
    m_nHp = static_cast<int>(std::clamp<long long>(hp, INT_MIN, INT_MAX));
    // 30 of 120 hp shows as 25 percent; the test avoids dividing by a maximum of 0.
    const float percent = m_nMaxHp > 0 ? static_cast<float>(m_nHp) / static_cast<float>(m_nMaxHp) * 100.f : 0.f;
    m_pLifeBar->setPercentage(percent);
    // The visibility test limits death to one time, even if more bullets hit in the same physics
    // step.
    if (m_nHp <= 0 && isVisible()) {
        // Damage drops use the run's copy of the row, which blessings may have boosted.
        dieWith(CObjectManager::sharedManager()->getMonsterData(m_nId), false);
    }
    m_fHitTintTime = DefaultBeinjureCount;
}

void CMonster::kill(bool noBonus)
{
    if (!isVisible()) {
        return;
    }
    // Unlike death by damage, this takes the drop row from the archive and not from the run's
    // copy.
    dieWith(CArchiveUtil::sharedArchive()->getMonsterData(m_nId), noBonus);
}

void CMonster::dieWith(const MonsterData* dropRow, bool noBonus)
{
    // Hiding comes before everything else: if the blast below leads back to this monster, kill
    // finds it invisible and returns instead of recursing.
    setVisible(false);
    CObjectManager* manager = CObjectManager::sharedManager();
    if (m_nId > kBlastMonsterId) {
        dropArticle(dropRow);
    } else {
        manager->cleanMonstersOnDisplay(getPositionY(), getContentSize().height / 2, true);
    }
    showDeathEffects();
    manager->getScoreFromMonster(this, noBonus);
}

int CMonster::pickDrop(const MonsterData& row, long r)
{
    // Walks the running sum of weights until it passes r. With weights 10, 30 and 60, r = 35
    // passes at 40 and picks the second entry. An entry of weight 0 is never picked, and -1 means
    // r lies beyond all weights.
    long sum = 0;
    for (const DropData& drop : row.drops) {
        sum += drop.weight;
        if (sum > r) {
            return drop.articleId;
        }
    }
    return -1;
}

void CMonster::dropArticle(const MonsterData* row)
{
    // A total of 0 must not reach the modulo below.
    if (!row || row->totalWeight <= 0) {
        return;
    }
    const long r = randomNext31() % row->totalWeight;
    int articleId = pickDrop(*row, r);
    // If totalWeight is larger than the sum of the weights, the difference is the chance of no
    // drop.
    if (articleId == -1) {
        return;
    }
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const ArticleData* article = archive->getArticleData(articleId);
    if (!article) {
        return;
    }
    CObjectManager* manager = CObjectManager::sharedManager();
    if (article->unique) {
        // Once a unique article has been generated, later unique picks turn into article 1.
        if (manager->getUniqueAticleGened()) {
            articleId = 1;
        } else {
            manager->setUniqueAticleGened(true);
        }
    }
    ArticleStruct drop;
    // Article ids start at 1 and the enum values at 0, so id 1 becomes type 0.
    drop.type = static_cast<ArticleType>(articleId - 1);
    drop.position = getPosition();
    drop.forceUp = CArchiveUtil::GlobalConfig.articleForceUp;
    drop.forceHorizontal = CArchiveUtil::GlobalConfig.articleForceHorizontal;
    // The drop is queued because death may happen inside a contact callback, where Box2D does not
    // allow a new body.
    manager->addPendingDrop(drop);
}

void CMonster::showDeathEffects()
{
    if (m_nId != kBlastMonsterId) {
        if (CFrontStaticLayer* front = frontLayer()) {
            front->monsterExplode(getPosition());
        }
        CPlatformUtil::sharedInstance()->playEffect("sound/fire_explo.ogg", false);
    } else {
        if (CFrontStaticLayer* front = frontLayer()) {
            front->blastMonsterExplode(getPosition());
        }
        CPlatformUtil::sharedInstance()->playEffect("sound/explosion.ogg", false);
    }
}

void CMonster::collideBullet(const zen::Vec2& point)
{
    // A bullet applies its damage before calling this, so a killing hit has already hidden the
    // monster and shows no spark.
    if (!isAlive()) {
        return;
    }
    // A small random offset keeps repeated sparks from landing on the same spot.
    const int dx = randomIntBetween(-5, 4);
    const int dy = randomIntBetween(-5, 4);
    if (CFrontStaticLayer* front = frontLayer()) {
        front->monsterHit(zen::Vec2{point.x + static_cast<float>(dx), point.y + static_cast<float>(dy)});
    }
}

void CMonster::collideWaveTrigger()
{
    // Cleared for survivors too, so touching the trigger again does not count. During the opening
    // sprint the monster also dies here.
    m_bCountable = false;
    CPlayer* player = CObjectManager::sharedManager()->getPlayer();
    if (player && player->isOpeningSprint()) {
        kill(false);
    }
}

void CMonster::recycle()
{
    setVisible(true);
    setLifeBarVisible(false);
    removeFromParent();
    m_fTimeSinceHit = 0;
    m_fSlowFactor = 1.0f;
    // Without this reset, step would go on slowing the reused monster, and setSlowFactor would
    // keep the old time if it were longer.
    m_fSlowRemain = kSlowOff;
    m_bCountable = true;
    if (m_pPhysicsBody) {
        // Box2D rejects SetTransform during a world step, so recycling has to wait until the step
        // is over.
        m_pPhysicsBody->SetTransform(b2Vec2(-kParkedMetres, kParkedMetres), m_pPhysicsBody->GetAngle());
    }
}
