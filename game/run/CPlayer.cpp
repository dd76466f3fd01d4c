/*
 * Runs the hero of a run: its bullets, pets, timed props, hits, revival and death. init() builds
 * every effect once, hidden or stopped, and the start and end functions switch them on and off.
 * Each prop is a countdown that step() lowers once per frame and ends through its end function, so
 * a prop that must give way to another is cut short by its timer and not ended directly. Contacts
 * enter through the collide functions and lead to hit(), which spends an extra life or passes the
 * hit to the object manager. Bullets move between an active list and a pool.
 */
#include "game/run/CPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Animate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CBullet.h"
#include "game/run/CMissile.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPet.h"
#include "game/run/CPhysicsWorld.h"
#include "game/run/FrameAnimation.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CHudLayer.h"

// File numbers start at one while the enum starts lower, so value 0 gives game/actor/actor1.plist.
// The constructor and the destructor both use this name, which keeps loading and removal paired.
std::string CPlayer::sheetName(ActorType actor)
{
    char name[64];
    std::snprintf(name, sizeof name, "game/actor/actor%d.plist", static_cast<int>(actor) + 1);
    return name;
}

namespace {

CObjectManager* manager()
{
    return CObjectManager::sharedManager();
}

// The run's layers are reached through the object manager's game layer; every call is
// skipped when the hero flies without one (tests, tools).
CGameLayer* gameLayer()
{
    return CObjectManager::hasSharedManager() ? CObjectManager::sharedManager()->getGameLayer() : nullptr;
}

void shakeMainLayer(float duration, unsigned count, float rangeA, float rangeB)
{
    if (CGameLayer* layer = gameLayer()) {
        layer->shakeScene(duration, count, rangeA, rangeB);
    }
}

void endShakeMainLayer()
{
    if (CGameLayer* layer = gameLayer()) {
        layer->endShakeScene();
    }
}

void resumeGameLayer()
{
    if (CGameLayer* layer = gameLayer()) {
        layer->resume();
    }
}

void gameOverResumeGameLayer()
{
    if (CGameLayer* layer = gameLayer()) {
        layer->gameOverResume();
    }
}

// A missing game layer gives a null HUD as well, so one test covers both cases.
void hudPropProgress(PropProgType type, float duration)
{
    CGameLayer* layer = gameLayer();
    if (CHudLayer* hud = layer ? layer->getHudLayer() : nullptr) {
        hud->setPropProgress(type, duration);
    }
}

void hudPropPrompt(PropUseTipMark mark)
{
    CGameLayer* layer = gameLayer();
    if (CHudLayer* hud = layer ? layer->getHudLayer() : nullptr) {
        hud->propConsumePrompt(mark);
    }
}

void frontSpeedLine(bool on)
{
    CGameLayer* layer = gameLayer();
    if (CFrontStaticLayer* front = layer ? layer->getFrontStaticLayer() : nullptr) {
        if (on) {
            front->speedLine();
        } else {
            front->endSpeedLine();
        }
    }
}

void frontActorExplode(const zen::Vec2& where)
{
    CGameLayer* layer = gameLayer();
    if (CFrontStaticLayer* front = layer ? layer->getFrontStaticLayer() : nullptr) {
        front->actorExplode(where);
    }
}

/// An action that loops `animation` on a sprite; null without an animation. The sprite's own
/// blend function decides how it is drawn.
zen::Action* loopAnimation(zen::Animation* animation)
{
    zen::Animate* animate = animation ? zen::Animate::create(animation) : nullptr;
    return animate ? zen::RepeatForever::create(animate) : nullptr;
}

// The id is cleared through the reference, so a second stop does nothing and the start functions,
// which test for kNoSound, can start the loop again.
void stopSound(unsigned& id)
{
    if (id != CPlayer::kNoSound) {
        zen::AudioEngine::instance().stopEffect(id);
        id = CPlayer::kNoSound;
    }
}

} // namespace

// ---- construction ---------------------------------------------------------------------------

CPlayer* CPlayer::create()
{
    auto* player = new CPlayer();
    if (!player->init()) {
        delete player;
        return nullptr;
    }
    player->autorelease();
    return player;
}

// The sheet has to be loaded before init() looks up its first frame. The actor is read once and
// kept, so the destructor removes the same sheet even if the selection in the archive has changed
// since.
CPlayer::CPlayer() : m_eActorType(CArchiveUtil::sharedArchive()->getSelectActor())
{
    zen::SpriteFrameCache::instance().addSpriteFramesWithFile(sheetName(m_eActorType));
}

CPlayer::~CPlayer()
{
    // Both sounds are started looping and would play on without the hero that holds their ids.
    stopSound(m_nSkillSoundId);
    stopSound(m_nHeartbeatSoundId);
    zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(sheetName(m_eActorType));
}

void CPlayer::onExit()
{
    // A hero replaced while frozen (hit, then a relay) never steps again: its slow would keep the
    // run's time scale and music volume, its skill the beam sound and the shake.
    if (isSlow()) {
        // The timer is cleared before the end function, as in step(), so that the slow counts as
        // over from here on and is not ended twice.
        m_fSlowRemain = -1;
        endSlow();
    }
    if (isSkill()) {
        m_fSkillRemain = -1;
        endSkill();
    }
    CPhysicsObject::onExit();
}

// Takes effect at the next reset(), which builds the looping action. A loop already running keeps
// the animation it was started with.
void CPlayer::setAnimation(zen::Animation* animation)
{
    m_pAnimation = animation;
}

void CPlayer::setTailAnimation(zen::Animation* animation)
{
    m_pTailAnimation = animation;
}

// Read at the next reviveAnimation(). With null the effect is left out and the hero revives at
// once.
void CPlayer::setDieForReviveAnimation(zen::Animation* animation)
{
    m_pDieForReviveAnimation = animation;
}

void CPlayer::setReviveAnimation(zen::Animation* animation)
{
    m_pReviveAnimation = animation;
}

// The system is stopped before it joins the hero, so it emits nothing until resetSystem() starts
// it. Null means the file could not be loaded, and init() then fails as a whole.
zen::ParticleSystem* CPlayer::addStoppedParticle(const char* file, int z)
{
    zen::ParticleSystem* particle = zen::ParticleSystem::create(file);
    if (!particle) {
        zen::log("Hero effect %s cannot be created.", file);
        return nullptr;
    }
    particle->stopSystem();
    addChild(particle, z);
    return particle;
}

void CPlayer::loadAbilities()
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // Starts at zero, so an ability with fewer than two values in the archive gets strength 0 and
    // duration 0 instead of leftovers from the one before.
    float v[ADVANCE_COUNT][2] = {};
    std::vector<float> values;
    for (int t = 0; t < ADVANCE_COUNT; ++t) {
        archive->getAdvanceData(m_eActorType, static_cast<AdvanceType>(t), values);
        if (values.size() >= 2) {
            v[t][0] = values[0];
            v[t][1] = values[1];
        }
    }
    m_nDamage = static_cast<int>(v[ADVANCE_BULLET][0]);
    // The rate is the time between shots in seconds. The lower bound keeps a missing or tiny value
    // from firing in every frame.
    m_fShootRate = std::max(v[ADVANCE_BULLET][1], kMinShootRate);
    m_fSkillDamage = v[ADVANCE_LIGHT][0];
    m_fSkillDuration = v[ADVANCE_LIGHT][1];
    m_fDoubleInjureMult = v[ADVANCE_DOUBLE_FIRE][0];
    m_fDoubleInjureDuration = v[ADVANCE_DOUBLE_FIRE][1];
    m_fSprintMult = v[ADVANCE_SPRINT][0];
    m_fSprintDuration = v[ADVANCE_SPRINT][1];
    // One actor has a fixed range that ignores the archive. Range and duration are cut to whole
    // numbers, so 7.5 seconds becomes 7.
    m_nMagnetRange = m_eActorType == ACTOR_WOMAN2 ? kWoman2MagnetRange : static_cast<int>(v[ADVANCE_MAGNET][0]);
    m_nMangetDuration = static_cast<int>(v[ADVANCE_MAGNET][1]);
    m_fDeadlyMult = v[ADVANCE_DEADLY][0];
    m_fDeadlyProb = v[ADVANCE_DEADLY][1];
    m_fDoubleScoreMult = v[ADVANCE_DOUBLE_SCORE][0];
    m_fDoubleScoreDuration = v[ADVANCE_DOUBLE_SCORE][1];
    m_fSlowMult = v[ADVANCE_SLOW][0];
    m_fSlowDuration = v[ADVANCE_SLOW][1];
    m_eBulletAttr = archive->getBulletAttr(m_eActorType);
    m_nAttackLevel = archive->getAdvanceLevel(m_eActorType, ADVANCE_BULLET);
}

// Any missing picture, effect or pet makes this return false, and create() then deletes the
// half-built hero. The first frame is set before all else because the content size derived from it
// places the pets and effects, and reset() comes last because it starts the animation loaded here.
bool CPlayer::init()
{
    setTag(m_eActorType);
    zen::SpriteFrame* frame = zen::SpriteFrameCache::instance().getSpriteFrame("actor_1.png");
    if (!frame || !initWithSpriteFrame(frame)) {
        zen::log("Hero frame actor_1.png is missing.");
        return false;
    }
    m_eState = ACTOR_STATE_NORMAL;
    // The extra life is spent in hit(), before the object manager hears of the hit.
    m_nExtraLife = m_eActorType == ACTOR_WOMAN ? 1 : 0;
    loadAbilities();

    const zen::Size size = getContentSize();
    char name[64];
    std::snprintf(name, sizeof name, "game/actor/actor%d_effect.plist", static_cast<int>(m_eActorType) + 1);
    m_pActorEffect = zen::ParticleSystem::create(name);
    if (!m_pActorEffect) {
        zen::log("Hero effect %s cannot be created.", name);
        return false;
    }
    addChild(m_pActorEffect);

    m_pAnimation = createFrameAnimation("actor_%d.png", 0.08f);
    m_pDieForReviveAnimation = createFrameAnimation("die_for_revive_%d.png", 0.05f);
    m_pReviveAnimation = createFrameAnimation("revive_%d.png", 0.08f);
    if (!m_pAnimation || !m_pDieForReviveAnimation || !m_pReviveAnimation) {
        zen::log("A hero animation is missing.");
        return false;
    }

    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    const int leftId = archive->getFollowPetId(PET_FOLLOW_LEFT);
    // An id of zero or less means that no pet follows on this side. An id that cannot be built is
    // a failure, not an empty slot.
    if (leftId > 0) {
        m_pLeftPet = CPet::creatWithId(leftId);
        if (!m_pLeftPet) {
            return false;
        }
        m_nLeftPetId = leftId;
        // The pets sit outside the picture at equal distance from its middle: for a width of 100
        // they are at x = -30 and 130, both 80 from the centre. As children they move and fade
        // with the hero.
        m_pLeftPet->setPosition(zen::Vec2{-0.3f * size.width, 0.3f * size.height});
        addChild(m_pLeftPet);
    }
    const int rightId = archive->getFollowPetId(PET_FOLLOW_RIGHT);
    // The right side also needs its slot unlocked; a stored id alone is not enough.
    if (archive->isRightPetSoltUnlock() && rightId > 0) {
        m_pRightPet = CPet::creatWithId(rightId);
        if (!m_pRightPet) {
            return false;
        }
        m_nRightPetId = rightId;
        m_pRightPet->setPosition(zen::Vec2{1.3f * size.width, 0.3f * size.height});
        addChild(m_pRightPet);
    }

    // Several copies exist so that articles collected in quick succession can each show a burst
    // while earlier ones fade. collideArticle() takes them in turn.
    for (auto& effect : m_aCollectEffects) {
        effect = addStoppedParticle("game/effect/collect.plist", 0);
        if (!effect) {
            return false;
        }
        effect->setPosition(centre());
    }

    m_pDoubleScoreSprite = zen::Sprite::create();
    m_pSprintLeft = zen::Sprite::create();
    m_pSprintRight = zen::Sprite::create();
    if (!m_pDoubleScoreSprite || !m_pSprintLeft || !m_pSprintRight) {
        return false;
    }
    // The aura and the wings loop their animations drawn additively.
    m_pDoubleScoreSprite->setBlendFunc(zen::BlendFunc::additive());
    m_pSprintLeft->setBlendFunc(zen::BlendFunc::additive());
    m_pSprintRight->setBlendFunc(zen::BlendFunc::additive());
    m_pDoubleScoreSprite->setScale(1.2f);
    m_pDoubleScoreSprite->setVisible(false);
    addChild(m_pDoubleScoreSprite);
    // Both wings are placed at the hero's centre. The anchors near their inner edges, 0.995 and
    // 0.005, make them spread to the left and right from there, and the flip mirrors the left one.
    m_pSprintLeft->setAnchorPoint(zen::Vec2{0.995f, 0.7f});
    m_pSprintLeft->setFlipX(true);
    m_pSprintLeft->setVisible(false);
    addChild(m_pSprintLeft);
    m_pSprintRight->setAnchorPoint(zen::Vec2{0.005f, 0.7f});
    m_pSprintRight->setVisible(false);
    addChild(m_pSprintRight);

    m_pSprintParticle = addStoppedParticle("game/effect/sprint_particle.plist", 0);
    if (!m_pSprintParticle) {
        return false;
    }

    zen::Texture2D* beam = zen::TextureCache::instance().addImage("game/effect/skill.png");
    if (!beam) {
        zen::log("Skill beam picture game/effect/skill.png is missing.");
        return false;
    }
    beam->setFilter(zen::TextureFilter::Linear);
    // The sprite's rectangle is as tall as the display and may exceed the picture. Clamping then
    // repeats the edge row, where repeating would start the picture again in the middle of the
    // beam.
    beam->setWrap(zen::TextureWrap::Clamp, zen::TextureWrap::Clamp);
    m_pSkillSprite = zen::Sprite::createWithTexture(
        beam, zen::Rect{0, 0, beam->getContentSize().width,
                        CDisplay::height > 0 ? CDisplay::height : beam->getContentSize().height});
    if (!m_pSkillSprite) {
        return false;
    }
    m_pSkillSprite->setBlendFunc(zen::BlendFunc::additive());
    // The picture fades in over its first rows; flipped, that soft end is where the beam leaves
    // the ship, whatever the screen's height.
    m_pSkillSprite->setFlipY(true);
    m_pSkillSprite->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    m_pSkillSprite->setVisible(false);
    addChild(m_pSkillSprite);

    m_pSkillParticle = addStoppedParticle("game/effect/skill_particle.plist", 0);
    m_pMagnetParticle = addStoppedParticle("game/effect/magnet.plist", -1);
    // The largest z value draws the fire above the hero's other children; the magnet effect, at
    // -1, is drawn behind the hero.
    m_pReviveFire = addStoppedParticle("game/effect/revive_fire.plist", 2147483647);
    if (!m_pSkillParticle || !m_pMagnetParticle || !m_pReviveFire) {
        return false;
    }
    // These follow the hero: their live particles move with it.
    m_pSprintParticle->setPositionType(zen::ParticlePositionType::Relative);
    m_pSkillParticle->setPositionType(zen::ParticlePositionType::Relative);
    m_pMagnetParticle->setPositionType(zen::ParticlePositionType::Relative);

    // Fading the hero also fades its pets and effects. The death fade and the hiding in
    // reviveAnimation() depend on this.
    setCascadeOpacityEnabled(true);
    reset();
    return true;
}

zen::Vec2 CPlayer::centre() const
{
    return zen::Vec2{getContentSize().width * 0.5f, getContentSize().height * 0.5f};
}

// An index outside the pool gives null instead of reading past the array.
zen::ParticleSystem* CPlayer::getCollectEffect(int i) const
{
    return i >= 0 && i < kCollectEffectCount ? m_aCollectEffects[i].get() : nullptr;
}

// ---- frame and control ------------------------------------------------------------------------

void CPlayer::reset()
{
    // The end functions run while the timers still tell which props are on; zeroing the timers
    // first would leave their effects showing. Ending a sprint here also kills all enemies.
    if (isMagnet()) {
        endMagnet();
    }
    if (isDoubleScore()) {
        endDoubleScore();
    }
    if (isDoubleInjure()) {
        endDoubleInjure();
    }
    if (isSprint()) {
        endSprint();
    }
    m_fShootTime = 0;
    m_fMagnetRemain = 0;
    m_fDoubleScoreRemain = 0;
    m_fDoubleInjureRemain = 0;
    m_fSprintRemain = 0;
    m_bOpeningSprint = false;
    m_fOpeningSprintDist = 0;

    // This drops the normal animation together with any blink or fade, so the loop is started
    // again below. The opacity is set back because an interrupted fade leaves its last value.
    stopAllActions();
    // The hero goes back to the middle but keeps its height.
    setLocation(CDisplay::cx, getPositionY());
    setOpacity(255);
    m_eState = ACTOR_STATE_NORMAL;
    recycleAllBullets();
    if (m_pAnimation) {
        if (auto* animate = zen::Animate::create(m_pAnimation)) {
            runAction(zen::RepeatForever::create(animate));
        }
    }
    if (m_pActorEffect) {
        m_pActorEffect->setPosition(zen::Vec2{getContentSize().width * 0.5f, getContentSize().height * 0.3f});
    }
}

// The picture may stick out by 0.3 of its width on each side. With width 100 and anchor 0.5 the
// hero's x stays between left + 20 and right - 20, which puts the picture's edge 30 past the
// screen's. If the range is empty on a very narrow screen, the upper bound is raised to the lower
// one, since std::clamp needs ordered bounds.
void CPlayer::moveHorizontal(float dx)
{
    if (!canBeHurt()) {
        return;
    }
    const float w = getContentSize().width;
    const float ax = getAnchorPoint().x;
    const float lo = CDisplay::left + w * (ax - 0.3f);
    const float hi = CDisplay::right - w * (1.f - ax - 0.3f);
    const float x = std::clamp(getPositionX() + dx, lo, std::max(lo, hi));
    setLocation(x, getPositionY());
}

// The opening sprint counts even when its timer has run out, because it is ended by distance and
// not by time.
bool CPlayer::isSprint() const
{
    return m_fSprintRemain > 0 || m_bOpeningSprint;
}

bool CPlayer::isOpeningSprint() const
{
    return m_bOpeningSprint && m_fSprintDuration > 0;
}

// Returns true in just the one step where the prop ends, so the caller runs its end function once.
// With 0.01 left and an amount of 0.016 the value falls below zero, is set to -1 and gives true;
// the next call finds it spent and gives false. A hero that cannot be hurt loses the prop at once,
// whatever time is left.
bool CPlayer::countDown(float& remain, float amount)
{
    if (remain <= 0) {
        return false;
    }
    remain -= amount;
    if (remain <= 0 || !canBeHurt()) {
        remain = -1;
        return true;
    }
    return false;
}

// setLocation() also moves the body beyond the line past which the physics world lets bodies
// sleep. The pool takes its own reference, so the caller must still hold one until this returns
// and remove the bullet from the active list itself.
void CPlayer::parkBullet(CBullet* bullet)
{
    bullet->setLocation(CBullet::kParkedCoordinate, CBullet::kParkedCoordinate);
    m_vBulletPool.emplace_back(bullet);
}

void CPlayer::step(float dt)
{
    // 1. Bullets; the beam follows the hero while the skill runs. Kept bullets stay in order.
    const bool skill = isSkill();
    // Compacts the list in place. With A, B, C and B finished, A stays, C moves to slot 1 and the
    // resize drops the last slot. B survives because the pool has taken a reference before its
    // slot is overwritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_vBullets.size(); ++i) {
        CBullet* bullet = m_vBullets[i].get();
        bullet->step(dt, skill ? getPositionX() : bullet->getPositionX());
        if (bullet->removeable()) {
            parkBullet(bullet);
        } else {
            if (kept != i) {
                m_vBullets[kept] = m_vBullets[i];
            }
            ++kept;
        }
    }
    m_vBullets.resize(kept);

    // 2. Double score and double injure.
    if (countDown(m_fDoubleScoreRemain, dt)) {
        endDoubleScore();
    }
    if (countDown(m_fDoubleInjureRemain, dt)) {
        endDoubleInjure();
    }

    // 3. Sprint: the opening sprint ends by distance only.
    const float distance = CObjectManager::hasSharedManager() ? manager()->getDistance() : 0.f;
    // The stored distance is a total to pass, not a length from here. Without an object manager
    // the distance stays 0 and this branch is not reached for a positive target.
    if (m_bOpeningSprint && distance > m_fOpeningSprintDist) {
        m_bOpeningSprint = false;
        m_fOpeningSprintDist = 0;
        m_fSprintRemain = -1;
        endSprint();
    } else if (isSprint()) {
        // The timer also falls during the opening sprint, but the flag keeps isSprint() true, so
        // running out of time does not end that one.
        m_fSprintRemain -= dt;
        if (!isSprint() || !canBeHurt()) {
            // A hit ends the opening sprint too; left set it would end the sprint again every frame.
            m_bOpeningSprint = false;
            m_fOpeningSprintDist = 0;
            m_fSprintRemain = -1;
            endSprint();
        }
    }

    // 4. Magnet and skill.
    if (countDown(m_fMagnetRemain, dt)) {
        endMagnet();
    }
    if (countDown(m_fSkillRemain, dt)) {
        endSkill();
    }

    // 5. Slow counts real seconds: dt is already scaled by the slow factor.
    if (countDown(m_fSlowRemain, m_fSlowMult > 0 ? dt / m_fSlowMult : dt)) {
        endSlow();
    }

    // 6. Die sprint, in every state.
    if (m_fDieRushCount > 0) {
        m_fDieRushCount -= dt;
        if (m_fDieRushCount <= 0) {
            // Cleared before the end call, so the rush is over by the time die() runs.
            m_fDieRushCount = -1;
            endDieSprint();
        }
    }

    // 7. Pets, in every state.
    if (m_pLeftPet) {
        m_pLeftPet->step(dt);
    }
    if (m_pRightPet) {
        m_pRightPet->step(dt);
    }

    // 8. Shooting and scrolling only while the hero can be hurt; otherwise distDelta stays.
    if (!canBeHurt()) {
        return;
    }
    // Shooting is timed in real seconds: at time scale 0.5 a dt of 0.008 adds 0.016, so the slow
    // leaves the hero's rate of fire unchanged.
    const float timeScale = CObjectManager::hasSharedManager() ? manager()->getTimeScale() : 1.f;
    m_fShootTime += timeScale > 0 ? dt / timeScale : dt;
    // Time keeps adding up during a sprint, so a shot can follow directly after it. The skill
    // takes precedence over double bullets. At most one volley leaves per step, and time beyond
    // the rate is dropped.
    if (m_fShootTime >= m_fShootRate && !isSprint()) {
        if (isDoubleInjure() && !isSkill()) {
            shootDoubleBullet();
        } else {
            shootBullet();
        }
        m_fShootTime = 0;
        CPlatformUtil::sharedInstance()->playEffect("sound/shoot.ogg", false);
    }
    // The sprint value is used as the scrolling speed itself, not as a factor on m_fSpeed. A
    // revived hero scrolls at that speed too while its revive time is above zero.
    float speed = m_fSpeed;
    if (m_bOpeningSprint) {
        speed = kOpeningSprintSpeed;
    } else if (isSprint() || m_fReviveTime > 0) {
        speed = m_fSprintMult;
    }
    // Rounded up to whole units: 600 x 0.016 = 9.6 becomes 10, so even a very short frame scrolls
    // at least one unit at a positive speed.
    m_nDistDelta = static_cast<int>(std::ceil(speed * dt));
    // Stops falling at kReviveProtectEnd, the same bound under which hit() accepts hits again.
    if (m_fReviveTime > kReviveProtectEnd) {
        m_fReviveTime -= dt;
    }
}

// ---- props -----------------------------------------------------------------------------------

void CPlayer::setDoubleScore()
{
    // The old state has to be read before the timer is set. A second pickup puts the timer back to
    // the full duration without adding to it: with 3 of 10 seconds left it becomes 10, and the
    // running animation is not restarted.
    const bool wasOff = !isDoubleScore();
    m_fDoubleScoreRemain = m_fDoubleScoreDuration;
    if (wasOff) {
        startDoubleScore();
    }
    hudPropProgress(PROP_PROG_DOUBLE_SCORE, m_fDoubleScoreDuration);
    hudPropPrompt(PROP_TIP_DOUBLE_SCORE);
}

void CPlayer::startDoubleScore()
{
    m_pDoubleScoreSprite->setPosition(centre());
    m_pDoubleScoreSprite->stopAllActions();
    if (zen::Action* loop = loopAnimation(zen::AnimationCache::instance().getAnimation("double_score"))) {
        m_pDoubleScoreSprite->runAction(loop);
    }
    m_pDoubleScoreSprite->setVisible(true);
}

void CPlayer::endDoubleScore()
{
    m_pDoubleScoreSprite->stopAllActions();
    m_pDoubleScoreSprite->setVisible(false);
}

void CPlayer::setDoubleInjure()
{
    const bool wasOff = !isDoubleInjure();
    m_fDoubleInjureRemain = m_fDoubleInjureDuration;
    if (wasOff) {
        startDoubleInjure();
    }
    hudPropProgress(PROP_PROG_DOUBLE_INJURE, m_fDoubleInjureDuration);
    hudPropPrompt(PROP_TIP_DOUBLE_INJURE);
}

void CPlayer::startDoubleInjure()
{
    // Nothing to show: shooting switches to double bullets while the timer runs.
}

void CPlayer::endDoubleInjure()
{
}

void CPlayer::setMagnet()
{
    const bool wasOff = !isMagnet();
    // Collecting another magnet refills the time; the particles are restarted only if none was
    // active.
    m_fMagnetRemain = static_cast<float>(m_nMangetDuration);
    if (wasOff) {
        startMagnet();
    }
    hudPropProgress(PROP_PROG_MAGNET, static_cast<float>(m_nMangetDuration));
    hudPropPrompt(PROP_TIP_MAGNET);
}

void CPlayer::startMagnet()
{
    m_pMagnetParticle->setPosition(centre());
    m_pMagnetParticle->resetSystem();
}

void CPlayer::endMagnet()
{
    m_pMagnetParticle->stopSystem();
}

void CPlayer::setSprint()
{
    // Must be read before the timer is refilled, or the wings and the wider body would never be
    // switched on.
    const bool wasOff = !isSprint();
    m_fSprintRemain = m_fSprintDuration;
    if (wasOff) {
        startSprint();
    }
    // The skill and the slow are not ended here. A short rest of time lets the next countdown in
    // step() finish them, so their end functions still run exactly once.
    if (m_fSkillRemain > 0) {
        m_fSkillRemain = kCutRemain;
    }
    if (m_fSlowRemain > 0) {
        m_fSlowRemain = kCutRemain;
    }
    hudPropPrompt(PROP_TIP_SPRINT);
}

// The value is compared with the total distance flown. The timer set here does not limit this
// sprint; step() ends it once the distance is passed or the hero can no longer be hurt.
void CPlayer::setOpeningSprint(float distance)
{
    if (!isSprint()) {
        startSprint();
    }
    m_bOpeningSprint = true;
    m_fOpeningSprintDist = distance;
    m_fSprintRemain = kOpeningSprintRemain;
}

// Takes the half-width as a share of the picture, so 0.55 gives a body 1.1 times as wide as the
// hero and 0.25 one half as wide. The half-height stays at 0.35. Nothing happens before a body is
// attached.
void CPlayer::setBodyWidthFactor(float fx)
{
    if (!m_pPhysicsBody) {
        return;
    }
    const float s = getScaleX();
    CPhysicsWorld::setBoxShape(m_pPhysicsBody, fx * s * getContentSize().width, 0.35f * s * getContentSize().height);
}

void CPlayer::startSprint()
{
    // The lookup is made only when the animation is registered. Without it the wings are still
    // shown, just not animated.
    zen::Animation* wings = zen::AnimationCache::instance().hasAnimation("sprint")
                                ? zen::AnimationCache::instance().getAnimation("sprint")
                                : nullptr;
    for (zen::Sprite* wing : {m_pSprintLeft.get(), m_pSprintRight.get()}) {
        wing->stopAllActions();
        wing->setVisible(true);
        wing->setPosition(centre());
        if (zen::Action* loop = loopAnimation(wings)) {
            wing->runAction(loop);
        }
    }
    m_pSprintParticle->setAnchorPoint(zen::Vec2{0.5f, 0.5f});
    m_pSprintParticle->setPosition(centre());
    m_pSprintParticle->resetSystem();
    setBodyWidthFactor(0.55f);
    frontSpeedLine(true);
}

// From here on a touching monster hurts the hero again instead of dying, so the enemies around it
// are killed at this moment. The body shrinks back to half the picture's width.
void CPlayer::endSprint()
{
    for (zen::Sprite* wing : {m_pSprintLeft.get(), m_pSprintRight.get()}) {
        wing->stopAllActions();
        wing->setVisible(false);
    }
    m_pSprintParticle->stopSystem();
    if (CObjectManager::hasSharedManager()) {
        manager()->killAllEnemies();
    }
    setBodyWidthFactor(0.25f);
    frontSpeedLine(false);
}

void CPlayer::setSkill()
{
    if (!canBeHurt()) {
        return;
    }
    CObjectManager* m = manager();
    // The order matters: the archive is asked to use up a prop only when the run still allows a
    // use, so a refused use costs nothing.
    if (m->getSkillUses() <= 0 || !CArchiveUtil::sharedArchive()->useConsumeProp(CONSUME_LIGHT)) {
        return;
    }
    m->setSkillUses(m->getSkillUses() - 1);
    if (!isSkill()) {
        m_fSkillRemain = m_fSkillDuration;
        startSkill();
    }
    // An opening sprint is left to run on beside the skill; a collected one is cut short.
    if (m_fSprintRemain > 0 && !m_bOpeningSprint) {
        m_fSprintRemain = kCutRemain;
    }
    if (m_fSlowRemain > 0) {
        m_fSlowRemain = kCutRemain;
    }
    hudPropPrompt(PROP_TIP_SKILL);
}

void CPlayer::startSkill()
{
    const zen::Size size = getContentSize();
    m_pSkillSprite->stopAllActions();
    m_pSkillSprite->setScale(1.f);
    m_pSkillSprite->setPosition(zen::Vec2{size.width * 0.5f, size.height * 0.3f});
    m_pSkillSprite->setVisible(true);
    // The beam widens to 1.5 and back every 0.6 seconds, in x only, so its length stays the same.
    zen::Sequence* pulse = zen::Sequence::create(zen::ScaleTo::create(0.3f, 1.5f, 1.f),
                                                 zen::ScaleTo::create(0.3f, 1.f, 1.f));
    if (pulse) {
        m_pSkillSprite->runAction(zen::RepeatForever::create(pulse));
    }
    m_pSkillParticle->setPosition(zen::Vec2{size.width * 0.5f, size.height});
    m_pSkillParticle->resetSystem();
    // Guards against a second loop, whose id would overwrite the first and leave that sound
    // without a way to stop it.
    if (m_nSkillSoundId == kNoSound) {
        m_nSkillSoundId = CPlatformUtil::sharedInstance()->playEffect("sound/skill.ogg", true);
    }
    // The shake lasts as long as the skill, with 20 shakes per second: 5 seconds give 100.
    // endSkill() stops it early when the skill is cut.
    shakeMainLayer(m_fSkillDuration, static_cast<unsigned>(m_fSkillDuration * 20.f), 5.f, 1.f);
}

void CPlayer::endSkill()
{
    m_pSkillSprite->stopAllActions();
    m_pSkillSprite->setScale(1.f);
    m_pSkillSprite->setVisible(false);
    m_pSkillParticle->stopSystem();
    stopSound(m_nSkillSoundId);
    endShakeMainLayer();
}

void CPlayer::setSlowTime()
{
    if (!canBeHurt()) {
        return;
    }
    CObjectManager* m = manager();
    // As with the skill, the run's remaining uses are checked before the archive gives up a prop.
    if (m->getSlowUses() <= 0 || !CArchiveUtil::sharedArchive()->useConsumeProp(CONSUME_DECELERATE)) {
        return;
    }
    m->setSlowUses(m->getSlowUses() - 1);
    if (!isSlow()) {
        m_fSlowRemain = m_fSlowDuration;
        startSlow();
    }
    if (m_fSprintRemain > 0 && !m_bOpeningSprint) {
        m_fSprintRemain = kCutRemain;
    }
    if (m_fSkillRemain > 0) {
        m_fSkillRemain = kCutRemain;
    }
    hudPropPrompt(PROP_TIP_SLOW);
}

// The time scale set here shortens every dt that step() receives, which is why step() divides by
// the same factor when it counts the slow down.
void CPlayer::startSlow()
{
    schedule(&CPlayer::leaveGhost, kGhostInterval);
    manager()->setTimeScale(m_fSlowMult);
    CPlatformUtil::sharedInstance()->setBgmSoundVolume(0);
    if (m_nHeartbeatSoundId == kNoSound) {
        m_nHeartbeatSoundId = CPlatformUtil::sharedInstance()->playEffect("sound/heartbeat.ogg", true);
    }
}

void CPlayer::endSlow()
{
    unschedule(&CPlayer::leaveGhost);
    if (CObjectManager::hasSharedManager()) {
        manager()->setTimeScale(1.0f);
    }
    CPlatformUtil::sharedInstance()->setBgmSoundVolume(1);
    stopSound(m_nHeartbeatSoundId);
}

// Leaves a copy of the current frame on the hero's parent, one layer below, so that it stays
// behind as the hero moves on. It starts at opacity 100, fades in 0.3 seconds and removes itself,
// so no list of ghosts is kept.
void CPlayer::leaveGhost(float dt)
{
    (void)dt;
    zen::Node* parent = getParent();
    zen::SpriteFrame* frame = getDisplayFrame();
    if (m_fSlowRemain <= 0 || !parent || !frame) {
        return;
    }
    zen::Sprite* ghost = zen::Sprite::createWithSpriteFrame(frame);
    if (!ghost) {
        return;
    }
    ghost->setAnchorPoint(getAnchorPoint());
    ghost->setPosition(getPosition());
    ghost->setFlipX(isFlipX());
    ghost->setOpacity(100);
    parent->addChild(ghost, getZOrder() - 1);
    ghost->runAction(zen::Sequence::create(zen::FadeTo::create(0.3f, 0), zen::RemoveSelf::create()));
}

void CPlayer::setDieRush(float seconds)
{
    // A rush already running is not prolonged by another call.
    if (m_fDieRushCount > 0) {
        return;
    }
    m_fDieRushCount = seconds;
    startDieSprint();
}

// The state returns to normal so that the hero can fly, steer and shoot once more, while hit()
// ignores hits during the rush. When the countdown in step() runs out, the hero dies for good.
// Running props are cut so that their end functions run before then.
void CPlayer::startDieSprint()
{
    m_eState = ACTOR_STATE_NORMAL;
    zen::Sequence* blink = zen::Sequence::create(zen::FadeTo::create(0.5f, 100), zen::FadeTo::create(0.5f, 255));
    if (blink) {
        runAction(zen::RepeatForever::create(blink));
    }
    if (m_fSlowRemain > 0) {
        m_fSlowRemain = kCutRemain;
    }
    if (m_fSprintRemain > 0 && !m_bOpeningSprint) {
        m_fSprintRemain = kCutRemain;
    }
    if (m_fSkillRemain > 0) {
        m_fSkillRemain = kCutRemain;
    }
    gameOverResumeGameLayer();
}

void CPlayer::endDieSprint()
{
    die();
}

// ---- collisions ----------------------------------------------------------------------------

void CPlayer::collideMonster(CMonster* monster)
{
    if (isSprint()) {
        if (monster) {
            monster->kill(false);
        }
        return;
    }
    // The cause is stored first because hit() picks it up and clears it. hit() must follow
    // directly, or a later hit would carry the wrong cause.
    m_eIncomingHit = HIT_BY_MONSTER;
    hit();
}

void CPlayer::collideMissile(CMissile* missile)
{
    if (isSprint()) {
        if (missile) {
            missile->explode();
        }
        return;
    }
    m_eIncomingHit = HIT_BY_MISSILE;
    hit();
}

// A sprint gives no cover here, unlike with monsters and missiles. step() then ends the sprint
// once the hero can no longer be hurt.
void CPlayer::collideBullet()
{
    m_eIncomingHit = HIT_BY_BOSS_BULLET;
    hit();
}

void CPlayer::collideArticle(const zen::Vec2& point)
{
    zen::ParticleSystem* current = m_aCollectEffects[m_nCollectEffectIndex].get();
    // If the next effect in turn is still playing, this article shows none; a running burst is
    // never cut off.
    if (current->isActive()) {
        return;
    }
    current->resetSystem();
    m_nCollectEffectIndex = (m_nCollectEffectIndex + 1) % kCollectEffectCount;
    // The contact point is in the display's space, which is the hero's parent space.
    const zen::Vec2 local = parentToNodeTransform().apply(point);
    zen::ParticleSystem* next = m_aCollectEffects[m_nCollectEffectIndex].get();
    next->setPosition(zen::Vec2{local.x, next->getPositionY()});
}

// ---- hit, revive, death ------------------------------------------------------------------

void CPlayer::hit()
{
    // Only a hit that counts keeps its cause; one taken while protected is forgotten.
    const HitCause cause = m_eIncomingHit;
    // Cleared before the checks, so that an ignored hit cannot pass its cause on to the next one.
    m_eIncomingHit = HIT_BY_NONE;
    if (CArchiveUtil::GlobalConfig.invincible || isDieRush() || m_fReviveTime > kReviveProtectEnd) {
        return;
    }
    m_eLastHitCause = cause;
    m_eState = ACTOR_STATE_HIT;
    shakeMainLayer(0.1f, 10, 5.f, 1.f);
    // An extra life revives the hero without the object manager being told of the hit. Otherwise
    // the manager decides what follows, and the hero stays in the hit state until then.
    if (m_nExtraLife > 0) {
        --m_nExtraLife;
        reviveAnimation();
    } else if (CObjectManager::hasSharedManager()) {
        manager()->playerHit();
    }
}

// Hides the hero and plays its destruction and return on a separate sprite. After the first
// animation comes one second of nothing, then reviving() makes the hero visible while the second
// animation is still running over it.
void CPlayer::reviveAnimation()
{
    setOpacity(0);
    zen::Node* parent = getParent();
    zen::Sprite* effect = parent ? zen::Sprite::create() : nullptr;
    zen::Animate* dying = m_pDieForReviveAnimation ? zen::Animate::create(m_pDieForReviveAnimation) : nullptr;
    zen::Animate* coming = m_pReviveAnimation ? zen::Animate::create(m_pReviveAnimation) : nullptr;
    zen::Sequence* sequence = nullptr;
    if (effect && dying && coming) {
        sequence = zen::Sequence::create(dying, zen::FadeTo::create(0.01f, 0), zen::DelayTime::create(1.f),
                                         zen::FadeTo::create(0.01f, 255),
                                         zen::CallFunc::create(this, &CPlayer::reviving), coming,
                                         zen::FadeOut::create(0.5f), zen::RemoveSelf::create());
    }
    // If any part of the effect is missing the hero revives directly; it would otherwise stay
    // transparent and in the hit state.
    if (!sequence) {
        reviving();
        return;
    }
    // The hero is transparent and cascades its opacity, so the effect sits beside it on the parent.
    effect->setBlendFunc(zen::BlendFunc::additive());
    effect->setScale(1.3f);
    // The effect is a sibling of the hero, so the hero's centre is converted into the parent's
    // coordinates.
    effect->setPosition(nodeToParentTransform().apply(centre()));
    parent->addChild(effect, getZOrder() + 1);
    effect->runAction(sequence);
}

void CPlayer::reviving()
{
    setOpacity(255);
    // The position is copied before the manager's call and set again after it, so the hero comes
    // back where it was hit even if that call moves it.
    const zen::Vec2 where = getPosition();
    if (CObjectManager::hasSharedManager()) {
        manager()->revivePlayer();
    }
    setLocation(where);
    m_pReviveFire->setPosition(centre());
    m_pReviveFire->resetSystem();
    m_eState = ACTOR_STATE_NORMAL;
    // Starts the protection: hits are ignored until step() has lowered this to kReviveProtectEnd.
    m_fReviveTime = kReviveTime;
}

void CPlayer::die()
{
    if (CArchiveUtil::GlobalConfig.invincible) {
        return;
    }
    frontActorExplode(getPosition());
    m_eState = ACTOR_STATE_DIE;
    // Removes the blink of a die sprint as well, whose fades would work against the fade-out
    // below.
    stopAllActions();
    // The end is reported 1.3 seconds later, after 0.8 of fading and 0.5 of waiting. Another
    // stopAllActions() in that time would lose the report.
    runAction(zen::Sequence::create(zen::FadeOut::create(0.8f), zen::DelayTime::create(0.5f),
                                    zen::CallFunc::create(this, &CPlayer::dieAnimationDone)));
    CPlatformUtil::sharedInstance()->playEffect("sound/explosion.ogg", false);
}

void CPlayer::runDieAnimation(float delay)
{
    // Scheduled instead of run as an action, so cancelDieAnimation() can call the death off during
    // the delay.
    scheduleOnce(&CPlayer::dieAnimationScheduled, delay);
}

void CPlayer::cancelDieAnimation()
{
    unschedule(&CPlayer::dieAnimationScheduled);
}

void CPlayer::dieAnimationScheduled(float dt)
{
    (void)dt;
    // The layer is resumed before die(), because the fade and the final report are actions that
    // need the run to advance.
    resumeGameLayer();
    die();
}

void CPlayer::dieAnimationDone()
{
    if (CObjectManager::hasSharedManager()) {
        manager()->playerDieOver();
    }
}

// ---- bullets -----------------------------------------------------------------------------------

CBullet* CPlayer::getBullet()
{
    // The returned bullet is already in the active list, so callers just set it up and place it. A
    // pooled one still lies at its parking place until setLocation() is called. Null means that no
    // new bullet could be made, and the list is then unchanged.
    const int speed = CArchiveUtil::GlobalConfig.playerBulletSpeed;
    if (!m_vBulletPool.empty()) {
        // The local reference keeps the bullet alive between leaving the pool and joining the
        // active list.
        zen::RefPtr<CBullet> bullet = m_vBulletPool.back();
        m_vBulletPool.pop_back();
        bullet->setSpeed(static_cast<float>(speed));
        bullet->setVisible(true);
        // The bullet may have served as part of the beam before, when it was hidden and marked as
        // skill.
        bullet->setIsSkill(false);
        // The pool held the last reference the hero keeps; the caller puts it into the active list.
        m_vBullets.push_back(bullet);
        return bullet.get();
    }
    CBullet* bullet = manager()->newBullet(static_cast<int>(m_eActorType) + 1, m_nAttackLevel + 1, speed);
    if (bullet) {
        m_vBullets.emplace_back(bullet);
    }
    return bullet;
}

void CPlayer::shootBullet()
{
    CBullet* bullet = getBullet();
    if (!bullet) {
        return;
    }
    if (isSkill()) {
        // During the skill the beam sprite is what the player sees. The bullets fly unseen along
        // with it and carry its damage.
        bullet->setVisible(false);
        bullet->setIsSkill(true);
        bullet->setDamage(m_fSkillDamage);
    } else {
        bullet->setVisible(true);
        bullet->setDamage(static_cast<float>(m_nDamage));
    }
    bullet->setBulletAttr(m_eBulletAttr);
    // Drawn anew for each bullet: with a probability of 0.2 a draw of 0.15 makes it deadly and one
    // of 0.5 does not.
    bullet->setDeady(static_cast<double>(m_fDeadlyProb) > randomDraw());
    bullet->setLocation(getPositionX(), getPositionY() + getContentSize().height / 2);
}

void CPlayer::shootDoubleBullet()
{
    const float y = getPositionY() + getContentSize().height / 2;
    if (CBullet* first = getBullet()) {
        first->setBulletAttr(m_eBulletAttr);
        first->setDamage(static_cast<float>(m_nDamage));
        // The two bullets stand 0.8 of a bullet's width apart: at width 30 they are 12 to the left
        // and 12 to the right of the hero.
        first->setLocation(getPositionX() - 0.4f * first->getContentSize().width, y);
    }
    if (CBullet* second = getBullet()) {
        second->setBulletAttr(m_eBulletAttr);
        // Only the second bullet is strengthened. With damage 10 and a factor of 2 the pair deals
        // 10 + 20 = 30 when both hit.
        second->setDamage(static_cast<float>(m_nDamage) * m_fDoubleInjureMult);
        second->setLocation(getPositionX() + 0.4f * second->getContentSize().width, y);
    }
}

void CPlayer::recycleAllBullets()
{
    for (auto& bullet : m_vBullets) {
        parkBullet(bullet.get());
    }
    // Cleared after the loop, since parkBullet() fills the pool but leaves the active list alone.
    // By then the pool holds a reference to each bullet.
    m_vBullets.clear();
}

void CPlayer::queueBulletBodies()
{
    if (!CObjectManager::hasSharedManager()) {
        return;
    }
    CObjectManager* m = manager();
    // Pooled bullets keep their bodies while parked, so both lists have to be handed over, and the
    // pets do the same for theirs. The lists themselves stay as they are.
    for (auto& bullet : m_vBullets) {
        m->destoryBody(bullet.get());
    }
    for (auto& bullet : m_vBulletPool) {
        m->destoryBody(bullet.get());
    }
    if (m_pLeftPet) {
        m_pLeftPet->queueBulletBodies();
    }
    if (m_pRightPet) {
        m_pRightPet->queueBulletBodies();
    }
}
