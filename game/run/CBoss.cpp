/*
 * Runs one boss from entrance to death or departure as a state machine advanced by step. init
 * copies a table row and stacks the scaled attack rows with the current one at the back; step
 * compares that row with the fight clock and starts rounds, while scheduled callbacks fire the
 * round's modes. m_nAttackIndex links the two: -1 lets step start a round, and 0 or more means one
 * is running. Bullets move from m_vReserve to m_vBullets as they are fired. beinjure leads to die,
 * which schedules destory, and destory reports the end to the object manager.
 */
#include "game/run/CBoss.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CBossBullet.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CDisplayLayer.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CGameLayer.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kRadiansPerDegree = 0.017453292f;

CObjectManager* manager()
{
    return CObjectManager::sharedManager();
}

/// The game layer, or null outside a game scene.
CGameLayer* gameLayer()
{
    return manager()->getGameLayer();
}

} // namespace

CBoss* CBoss::create()
{
    auto* boss = new CBoss();
    if (!boss->init()) {
        delete boss;
        zen::log("Boss cannot be created.");
        return nullptr;
    }
    boss->autorelease();
    return boss;
}

CBoss::~CBoss() = default;

bool CBoss::init()
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // A stage below 1 is read as 1, so the row lookup and scaleAttack work from the same lowest
    // stage.
    const int stage = std::max(manager()->getStage(), 1);
    const auto attr = static_cast<MonsterAttr>(randomIntBetween(0, 3));
    const BossData* row = archive->getBossData(stage, attr);
    if (!row) {
        return false;
    }
    m_obBossData = *row;
    m_nLevel = randomIntBetween(m_obBossData.bossLevelMin, m_obBossData.bossLevelMax);
    setMonsterAttr(attr);
    // The row's attribute plus one selects the picture and becomes the tag: attribute value 2
    // gives boss3.png and tag 3.
    m_nId = static_cast<int>(m_obBossData.attribute) + 1;

    char name[32];
    std::snprintf(name, sizeof name, "boss%d.png", m_nId);
    zen::SpriteFrame* frame = zen::SpriteFrameCache::instance().getSpriteFrame(name);
    if (!frame || !initWithSpriteFrame(frame)) {
        zen::log("Boss picture %s is missing.", name);
        return false;
    }
    const zen::Size size = getContentSize();

    // The effects are decoration: a missing one is logged and left out.
    const zen::Vec2 tailPlaces[2] = {{0.08f * size.width, 0.6f * size.height},
                                     {0.92f * size.width, 0.6f * size.height}};
    for (int i = 0; i < 2; ++i) {
        if (zen::ParticleSystem* tail = zen::ParticleSystem::create("game/effect/boss_tail.plist")) {
            tail->setPosition(tailPlaces[i]);
            addChild(tail);
            m_aTails[i] = tail;
        }
    }
    for (auto& fire : m_aBrokenFires) {
        if (zen::ParticleSystem* particle = zen::ParticleSystem::create("game/effect/broken_fire.plist")) {
            // The fires are attached dark. lightBrokenFires restarts them later, and
            // areBrokenFiresLit relies on their being inactive until then.
            particle->stopSystem();
            addChild(particle);
            fire = particle;
        }
    }
    zen::Sprite* background = zen::Sprite::createWithSpriteFrameName("boss_hp_bar_bg.png");
    zen::Sprite* barSprite = zen::Sprite::createWithSpriteFrameName("boss_hp_bar.png");
    zen::ProgressTimer* bar = barSprite ? zen::ProgressTimer::create(barSprite) : nullptr;
    // Unlike the effects, the life bar is required: beinjure uses m_pLifeBar without a null check.
    if (!background || !bar) {
        return false;
    }
    m_pLifeBarBg = background;
    m_pLifeBar = bar;
    // Anchored at its top centre and placed at y 0, the bar hangs just below the boss's lower
    // edge.
    background->setAnchorPoint(zen::Vec2{0.5f, 1.f});
    background->setPosition(size.width / 2, 0);
    addChild(background);
    bar->setType(zen::ProgressTimerType::Bar);
    bar->setAnchorPoint(zen::Vec2{0.5f, 1.f});
    bar->setPosition(size.width / 2, 0);
    bar->setMidpoint(zen::Vec2{0.f, 0.f});
    bar->setBarChangeRate(zen::Vec2{1.f, 0.f});
    addChild(bar);
    setTag(m_nId);
    resetHp(m_obBossData.hp);

    m_dqAttack.clear();
    const std::vector<BossAttackData>& attacks = archive->getBossAttackList();
    // Pushed in reverse, so the table's first row ends up at the back, where step reads it and
    // drops it with pop_back when its time is over.
    for (auto it = attacks.rbegin(); it != attacks.rend(); ++it) {
        m_dqAttack.push_back(scaleAttack(*it, stage));
    }
    if (!attacks.empty()) {
        // Here back() is the table's last row, so the countdown spans the whole schedule.
        // scaleAttack leaves endTime as it is.
        m_fCloseCountDown = attacks.back().endTime;
    }
    // Must follow the filling of m_dqAttack, because the reserve is sized from those rows.
    reserveBullets();
    return true;
}

// Estimates bullets per row as bullets per round times rounds. With modes {1, 2}, attackInterval
// 1, loopInterval 2 and times 0 to 10, a round fires 3 + 2 = 5 bullets and lasts 3 × 1 + 2 = 5
// seconds; floor(10 / 5) + 1 = 3 rounds make 15 bullets.
std::size_t CBoss::bulletsForSchedule(const std::deque<BossAttackData>& schedule)
{
    std::size_t total = 0;
    for (const BossAttackData& row : schedule) {
        std::size_t perRound = 0;
        for (int mode : row.attackMode) {
            // Any other mode number fires nothing in scheduleAttack but still uses up one
            // interval, so it adds time to the round and no bullets.
            perRound += mode == 1 ? 3 : mode == 2 ? 2 : 0;
        }
        // A round fires one mode per attackInterval, takes one more call to end and then waits
        // loopInterval; a round begun near the row's end runs on into the next row, hence the +1.
        const double round = static_cast<double>(row.attackMode.size() + 1) * row.attackInterval + row.loopInterval;
        const double length = std::max(static_cast<double>(row.endTime - row.startTime), 0.0);
        // A round without length counts once, which avoids a division by zero. Rows from
        // scaleAttack never get here with one, as their intervals have lower limits.
        const double rounds = round > 0 ? std::floor(length / round) + 1 : 1;
        // The cap of 1000 rounds keeps a very short round or a very long row from asking for a
        // huge reserve.
        total += perRound * static_cast<std::size_t>(std::min(rounds, 1000.0));
    }
    return total;
}

void CBoss::reserveBullets()
{
    const std::size_t n = bulletsForSchedule(m_dqAttack);
    m_vReserve.clear();
    m_vReserve.reserve(n);
    // Room for the fired bullets is made now too, so that moving them over from the reserve does
    // not reallocate the list in mid-fight.
    m_vBullets.reserve(m_vBullets.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        CBossBullet* bullet = CBossBullet::create();
        if (!bullet) {
            // A shorter reserve is acceptable: once it is empty, getBullet asks the manager for
            // new bullets.
            break;
        }
        m_vReserve.emplace_back(bullet);
    }
    // The display is told how many bullets were really made, which can be fewer than n.
    if (CGameLayer* game = gameLayer(); game && game->getDisplay()) {
        game->getDisplay()->reserveBossBullets(m_vReserve.size());
    }
}

// Later stages shoot sooner and faster, within limits. An attackInterval of 1.0, loopInterval of
// 2.0 and bulletSpeed of 200 become 0.8, 1.6 and 280 at stage 5 (s = 4); at stage 21 (s = 20) they
// reach the limits 0.3, 1.0 and 600. The limits also apply at stage 1, where nothing else changes.
BossAttackData CBoss::scaleAttack(const BossAttackData& row, int stage)
{
    const float s = static_cast<float>(std::max(stage, 1) - 1);
    BossAttackData scaled = row;
    scaled.attackInterval = std::max(row.attackInterval - 0.05f * s, 0.3f);
    scaled.loopInterval = std::max(row.loopInterval - 0.1f * s, 1.0f);
    // The sum is formed in 64 bits, so a large table value or stage cannot overflow before the cap
    // is applied.
    const long long speed = static_cast<long long>(row.bulletSpeed) + 20LL * static_cast<long long>(s);
    scaled.bulletSpeed = speed >= kMaxBulletSpeed ? kMaxBulletSpeed : static_cast<int>(speed);
    return scaled;
}

// A quicker kill, meaning a lower phase, pays more. With score 1000, bossLevelMin 1 and level 6
// the base is 1000 + (6 - 1 - 4) × 200 = 1200; phase 0 pays 1200, phase 1 pays 900 and phase 3
// pays 600. Levels less than 4 above the minimum reduce the base.
int CBoss::killScore(const BossData& row, int phase, int level)
{
    const double base = static_cast<double>(row.score) + (static_cast<double>(level) - row.bossLevelMin - 4) * 200.0;
    const double points = std::floor(3.0 / (phase + 3.0) * base);
    // Clamped while still a double, since converting a value outside the int range is undefined.
    return static_cast<int>(std::clamp(points, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int CBoss::minionId(int stage)
{
    if (stage <= 2) {
        return 101;
    }
    if (stage > 8) {
        return 106;
    }
    // Meets both fixed ends without a jump: stage 3 gives 101 and stage 8 gives 106.
    return stage + 98;
}

bool CBoss::isAlive() const
{
    // Looks at the maximum hp, not m_nHp, so a boss whose hp is used up still counts as alive
    // while it is visible.
    return isVisible() && m_nMaxHp > 0;
}

bool CBoss::isBoss() const
{
    return true;
}

void CBoss::kill(bool noBonus)
{
    // A boss is only ever beaten by damage: a sprinting hero passes through it.
    (void)noBonus;
}

// With a centred anchor, a boss of 200 by 100 at (300, 500) has its point (0.2, 0.2) at x = 300 -
// 0.3 × 200 = 240 and y = 500 - 0.3 × 100 = 470.
zen::Vec2 CBoss::bossPoint(float px, float py) const
{
    const zen::Vec2& p = getPosition();
    const zen::Vec2& a = getAnchorPoint();
    const zen::Size& size = getContentSize();
    return zen::Vec2{p.x + (px - (1.f - a.x)) * size.width, p.y + (py - (1.f - a.y)) * size.height};
}

// Until readyDone runs, step does not move the boss and beinjure ignores hits.
void CBoss::getReady(float seconds)
{
    m_eBossState = BOSS_STATE_WAIT;
    // A new wait replaces a running one rather than keeping its delay.
    unschedule(&CBoss::readyDone);
    scheduleOnce(&CBoss::readyDone, seconds);
}

void CBoss::readyDone(float dt)
{
    (void)dt;
    m_eBossState = BOSS_STATE_ENTER;
}

void CBoss::step(float dt)
{
    CPlayer* player = manager()->getPlayer();
    switch (m_eBossState) {
    case BOSS_STATE_ENTER: {
        const float target = CDisplay::bottom + static_cast<float>(CArchiveUtil::GlobalConfig.bossAttackOffset);
        const zen::Vec2& p = getPosition();
        if (p.y > target) {
            // Movement is made in whole units and the fraction is carried over. At 60 frames per
            // second the entrance gains about 3.33 units a frame: the boss moves 3 and keeps 0.33
            // for the next frame.
            m_fBossMoveAccumulator += kEnterSpeed * dt;
            const float whole = std::floor(m_fBossMoveAccumulator);
            if (whole > 0) {
                m_fBossMoveAccumulator -= whole;
                // The max stops the last step at the target instead of overshooting it.
                setLocation(p.x, std::max(p.y - whole, target));
            }
        }
        // The position is read again after the move, so arrival is noticed in the same frame; a
        // boss that starts at or below the target attacks at once.
        if (getPositionY() <= target) {
            m_eBossState = BOSS_STATE_ATTACK;
        }
        break;
    }
    case BOSS_STATE_ATTACK: {
        m_fTickCount += dt;
        m_fCloseCountDown -= dt;
        // The flag limits this to one warning per boss, given on the first attacking frame at the
        // hero's x of that moment.
        if (m_obBossData.bossMissile && !m_bMissileFired) {
            m_bMissileFired = true;
            manager()->warningShow(player ? player->getPositionX() : CDisplay::cx, true, 0);
        }
        // Reached one frame after the last row is dropped, or on the first attacking frame if the
        // table had no rows. Leaving this state also ends the boss's vulnerability.
        if (m_dqAttack.empty()) {
            m_eBossState = BOSS_STATE_LEAVE;
            setLifeBarVisible(false);
            break;
        }
        // startTime and endTime are measured on m_fTickCount, which runs on across rows. The
        // branches below exclude each other, so one frame does one thing. With rows 0 to 10 and 12
        // to 20, phase 1 begins just after 0, phase 2 with its minions after 10, and phase 3 with
        // the new stage after 20.
        const BossAttackData& row = m_dqAttack.back();
        if (m_nPhase == 0 && m_fTickCount > row.startTime) {
            m_nPhase = 1;
        } else if (row.startTime <= m_fTickCount && m_fTickCount < row.endTime && m_nAttackIndex < 0) {
            // Leaving -1 keeps the following frames from starting a second round over this one.
            m_nAttackIndex = 0;
            schedule(&CBoss::scheduleAttack, row.attackInterval);
        } else if (m_fTickCount > row.endTime) {
            m_nPhase += 1;
            // Invalidates the reference row, so nothing after this may read it.
            m_dqAttack.pop_back();
            if (m_nPhase == 2) {
                appearMonsters();
            } else if (m_nPhase == 3) {
                // The second finished row advances the stage. die does so only up to phase 2, so a
                // boss advances it here or there, not in both.
                manager()->enterNewStage();
            }
        }
        break;
    }
    case BOSS_STATE_LEAVE:
        if (player) {
            m_fBossMoveAccumulator += static_cast<float>(m_obBossData.speed) * dt;
            const float whole = std::floor(m_fBossMoveAccumulator);
            // Waits until at least two whole units have gathered: at speed 100 and 60 frames per
            // second, 1.67 moves nothing and 3.33 then moves 3.
            if (whole > 1) {
                m_fBossMoveAccumulator -= whole;
                const zen::Vec2& p = getPosition();
                setLocation(p.x, p.y - whole);
            }
        }
        break;
    case BOSS_STATE_WAIT:
    case BOSS_STATE_DEAD:
        break;
    }
    // Done in every state, so bullets already in flight keep moving while the boss leaves.
    for (const zen::RefPtr<CBossBullet>& bullet : m_vBullets) {
        bullet->tick(dt);
    }
    beinjureTick(dt);
}

void CBoss::scheduleAttack(float dt)
{
    (void)dt;
    CPlayer* player = manager()->getPlayer();
    if (player && (player->isSprint() || player->isOpeningSprint())) {
        // The index stays where it is, so a sprint postpones the attack rather than skipping it.
        return;
    }
    // Pausing the game layer does not pause the boss's own callbacks: a frozen run must not
    // pile up bullets that would all fly off together on resume. The round waits instead.
    if (CGameLayer* game = gameLayer(); game && game->getPauseAll()) {
        return;
    }
    // The row is looked up on every call, because step may have dropped the one that started the
    // round. The round then goes on at the same index in the next row: at index 2, a next row with
    // two modes ends it.
    if (!m_dqAttack.empty() && m_nAttackIndex >= 0 &&
        static_cast<std::size_t>(m_nAttackIndex) < m_dqAttack.back().attackMode.size()) {
        const int mode = m_dqAttack.back().attackMode[static_cast<std::size_t>(m_nAttackIndex)];
        m_nAttackIndex += 1;
        if (mode == 1) {
            attackMode1();
        } else if (mode == 2) {
            attackMode2();
        }
        return;
    }
    // All modes are used, so the repeating call stops. The index stays at or above 0 during
    // loopInterval, which keeps step from starting the next round early; without a row there is no
    // pause to take and it is reset at once.
    unschedule(&CBoss::scheduleAttack);
    if (m_dqAttack.empty()) {
        scheduleRoundOfAttackDone(0);
    } else {
        scheduleOnce(&CBoss::scheduleRoundOfAttackDone, m_dqAttack.back().loopInterval);
    }
}

void CBoss::scheduleRoundOfAttackDone(float dt)
{
    (void)dt;
    m_nAttackIndex = -1;
}

void CBoss::reattachBossBullet(CBossBullet* bullet)
{
    CGameLayer* game = gameLayer();
    if (game && game->getDisplay()) {
        game->getDisplay()->addBossBullet(bullet);
    } else if (getParent()) {
        getParent()->addChild(bullet);
    }
}

bool CBoss::fireBullet(float px, float py, float angle)
{
    CBossBullet* bullet = getBullet();
    if (!bullet) {
        return false;
    }
    // Angle and place are set after getBullet, since a reused bullet still carries those of its
    // last flight.
    bullet->setShootAngle(angle);
    bullet->setLocation(bossPoint(px, py));
    return true;
}

float CBoss::aimAtHero(const zen::Vec2& from)
{
    CPlayer* player = manager()->getPlayer();
    if (!player) {
        return 0;
    }
    const zen::Vec2& hero = player->getPosition();
    // Turns the mathematical angle into the bullet's own, where 0 is down. A hero straight below
    // gives atan2 = -π/2 and so 0; one level to the right gives 0 and so -π/2, which
    // CBossBullet::tick turns into motion to the right.
    return -std::atan2(hero.y - from.y, hero.x - from.x) - kHalfPi;
}

void CBoss::attackMode1()
{
    // Each entry is a point of the boss's box and an angle in degrees. Positive angles go left, so
    // the left bullet leans left and the right one leans right, opening the fan outward.
    static constexpr float kPoints[3][3] = {{0.2f, 0.2f, 15.f}, {0.5f, 0.1f, 0.f}, {0.8f, 0.2f, -15.f}};
    for (const auto& point : kPoints) {
        if (fireBullet(point[0], point[1], point[2] * kRadiansPerDegree)) {
            CPlatformUtil::sharedInstance()->playEffect("sound/fire_explo.ogg", false);
        }
    }
}

void CBoss::attackMode2()
{
    fireBullet(0.2f, 0.2f, aimAtHero(bossPoint(0.2f, 0.2f)));
    // The second shot takes its aim when it is fired, so it follows a hero who has moved
    // meanwhile. If the schedule has run out by then, fireBullet gets no bullet and nothing
    // happens.
    scheduleOnce(&CBoss::attackMode2_2, kMode2Delay);
}

void CBoss::attackMode2_2(float dt)
{
    (void)dt;
    fireBullet(0.8f, 0.2f, aimAtHero(bossPoint(0.8f, 0.2f)));
}

CBossBullet* CBoss::getBullet()
{
    if (m_dqAttack.empty()) {
        return nullptr;
    }
    const float speed = static_cast<float>(m_dqAttack.back().bulletSpeed);
    for (const zen::RefPtr<CBossBullet>& bullet : m_vBullets) {
        // Free means without a parent, not hidden: tick hides and parks a spent bullet but leaves
        // it attached.
        if (!bullet->getParent()) {
            bullet->setVisible(true);
            bullet->setSpeed(speed);
            reattachBossBullet(bullet.get());
            return bullet.get();
        }
    }
    CBossBullet* bullet = nullptr;
    if (!m_vReserve.empty()) {
        // The reserved bullet gets its body only now, in firing order like a new one would.
        zen::RefPtr<CBossBullet> reserved = m_vReserve.back();
        // The local reference keeps the bullet alive between leaving this list and entering
        // m_vBullets.
        m_vReserve.pop_back();
        bullet = reserved.get();
        m_vBullets.emplace_back(bullet);
        manager()->attachBossBullet(bullet);
    } else {
        // Used when the reserve is exhausted or could not be filled.
        bullet = manager()->newBossBullet();
        if (!bullet) {
            return nullptr;
        }
        m_vBullets.emplace_back(bullet);
    }
    bullet->setSpeed(speed);
    if (!bullet->getParent()) {
        // A bullet without a parent counts as free: without the display it flies beside the boss.
        reattachBossBullet(bullet);
    }
    return bullet;
}

void CBoss::beinjure(int damage)
{
    if (m_eBossState != BOSS_STATE_ATTACK) {
        return;
    }
    if (m_nHp > 0) {
        setLifeBarVisible(true);
        // The subtraction is done in 64 bits and clamped, so extreme damage cannot wrap hp round
        // to a positive value.
        const long long hp = static_cast<long long>(m_nHp) - damage;
        m_nHp = static_cast<int>(std::clamp<long long>(hp, INT_MIN, INT_MAX));
        m_pLifeBar->setPercentage(m_nMaxHp > 0 ? static_cast<float>(m_nHp) / static_cast<float>(m_nMaxHp) * 100.f
                                               : 0.f);
        m_fHitTintTime = DefaultBeinjureCount;
    }
    if (m_nHp < 1 && m_eBossState != BOSS_STATE_DEAD) {
        if (CGameLayer* game = gameLayer()) {
            game->shakeScene(1, 10, 5, 1);
        }
        manager()->attackMonsterOnDisplay();
        die();
    }
    // Exactly half does not light the fires: 50 of 100 stays dark, 49 lights them. A killing blow
    // passes through here as well, after die.
    if (m_nMaxHp > 0 && static_cast<float>(m_nHp) / static_cast<float>(m_nMaxHp) < 0.5f && !areBrokenFiresLit()) {
        lightBrokenFires();
    }
}

bool CBoss::areBrokenFiresLit() const
{
    // The first fire stands for the whole set, as lightBrokenFires restarts them in one call.
    return m_aBrokenFires[0] && m_aBrokenFires[0]->isActive();
}

zen::ParticleSystem* CBoss::getBrokenFire(int i) const
{
    return i >= 0 && i < kBrokenFireCount ? m_aBrokenFires[i].get() : nullptr;
}

void CBoss::lightBrokenFires()
{
    const zen::Size& size = getContentSize();
    const zen::Vec2 centre{size.width / 2, size.height / 2};
    for (auto& fire : m_aBrokenFires) {
        // The random values are drawn before the check for a missing fire, so the number of draws
        // stays the same whichever effects loaded.
        const float x = size.width * randomFloatBetween(0.15f, 0.85f);
        const float y = size.height * randomFloatBetween(0.35f, 0.65f);
        const float angle = randomFloatBetween(-180.f, 180.f) * kRadiansPerDegree;
        if (!fire) {
            continue;
        }
        const float dx = x - centre.x;
        const float dy = y - centre.y;
        // Turns the drawn point about the centre. In a box of 200 by 200, the point (170, 100)
        // turned by 90° lands at (100, 170).
        fire->setPosition(centre.x + dx * std::cos(angle) - dy * std::sin(angle),
                          centre.y + dx * std::sin(angle) + dy * std::cos(angle));
        fire->resetSystem();
    }
}

void CBoss::die()
{
    CObjectManager* run = manager();
    m_eBossState = BOSS_STATE_DEAD;
    // Stops the attack callbacks, including a pending second shot of mode 2. It has to come before
    // destoryScheduled is scheduled below, or it would cancel that too.
    unscheduleAllSelectors();
    if (m_nPhase <= 2) {
        run->enterNewStage();
    }
    setLifeBarVisible(false);
    m_fHitTintTime = 0;
    tint(255);

    if (CGameLayer* game = gameLayer(); game && game->getFrontStaticLayer()) {
        const GlobalConfigData& config = CArchiveUtil::GlobalConfig;
        game->getFrontStaticLayer()->bossExplode(getPosition(), getContentSize(), config.explodeSize,
                                                 config.explodeInterval, config.lineDelay, config.lineInterval,
                                                 config.blinkInterval);
    }

    // The two moves cancel out, so the jolt ends where it began.
    runAction(zen::Sequence::create(zen::MoveBy::create(0.02f, zen::Vec2{-20, 0}),
                                    zen::MoveBy::create(0.04f, zen::Vec2{20, 0}), zen::DelayTime::create(0.02f)));
    scheduleOnce(&CBoss::destoryScheduled, CArchiveUtil::GlobalConfig.bossDisappearTime);

    // The bullets go at once, while the boss itself stays until bossDisappearTime has passed.
    releaseBullets();

    run->getScoreFromBoss();
    CPlatformUtil::sharedInstance()->playEffect("sound/boss_explosion.ogg", false);
}

void CBoss::destoryScheduled(float dt)
{
    (void)dt;
    destory();
}

void CBoss::releaseBullets()
{
    CObjectManager* run = manager();
    for (const zen::RefPtr<CBossBullet>& bullet : m_vBullets) {
        // The list still holds a reference here, so the bullet outlives both the loss of its body
        // and its removal from the display.
        run->destoryBody(bullet.get());
        bullet->removeFromParent();
    }
    m_vBullets.clear();
    m_vReserve.clear();
}

void CBoss::destory()
{
    if (m_eBossState == BOSS_STATE_DEAD) {
        dropDownArticle();
    } else {
        // A boss that leaves alive takes its bullets with it; otherwise their bodies and
        // sprites would stay in the world for the rest of the run, one set per boss.
        releaseBullets();
    }
    manager()->bossDie();
}

void CBoss::dropDownArticle()
{
    const GlobalConfigData& config = CArchiveUtil::GlobalConfig;
    CObjectManager* run = manager();
    for (const BossDropData& entry : m_obBossData.drops) {
        const int n = randomIntBetween(entry.minCount, entry.maxCount);
        // Only the eight real article types can be thrown.
        if (n <= 0 || entry.articleId < 1 || entry.articleId > ARTICLE_NONE) {
            continue;
        }
        for (int k = 0; k < n; ++k) {
            ArticleStruct drop;
            // Table ids start at 1 and the enum at 0, so articleId 1 becomes type 0.
            drop.type = static_cast<ArticleType>(entry.articleId - 1);
            drop.position = getPosition();
            drop.forceUp = config.bossArticleForceUpMin;
            // Equal limits give a fixed force without drawing a random number.
            if (config.bossArticleForceUpMin != config.bossArticleForceUpMax) {
                drop.forceUp = randomFloatBetween(config.bossArticleForceUpMin, config.bossArticleForceUpMax);
            }
            drop.forceHorizontal = config.bossArticleForceHorizontal;
            run->addPendingDrop(drop);
        }
    }
}

void CBoss::appearMonsters()
{
    CObjectManager* run = manager();
    const int id = minionId(run->getStage());
    const float speed = static_cast<float>(m_obBossData.monsterSpeed);
    // The boss's lower edge, found from the anchor; the first row of minions is placed at this
    // height.
    const float top = getPositionY() - getContentSize().height * getAnchorPoint().y;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 6; ++j) {
            CMonster* monster = run->createMonster(id, speed);
            if (!monster) {
                continue;
            }
            monster->setCountable(false);
            // Places each minion in the middle of one of six equal columns: a width of 480 gives x
            // = 40, 120 and so on to 440. The second row sits one monster height lower. A minion
            // that could not be made leaves a gap, since places depend only on i and j.
            monster->setOriginalPosition((static_cast<float>(j) + 0.5f) * CDisplay::width / 6,
                                         top - static_cast<float>(i) * monster->getContentSize().height);
        }
    }
}
