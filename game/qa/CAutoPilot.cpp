#include "game/qa/CAutoPilot.h"
#include "game/qa/AutoPilotSupport.h"
#include "game/qa/CAutoPilotClosing.h"
#include "game/qa/CMenuWalker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <box2d/box2d.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/Json.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/run/CArticle.h"
#include "game/run/CBoss.h"
#include "game/run/CBossBullet.h"
#include "game/run/CMissile.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CBackStaticLayer.h"
#include "game/scene/CControlLayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CReviveLayer.h"

namespace {

using autopilot::parseLong;

constexpr float kHorizonSeconds = 4.f;        // what arrives later is not looked at yet
constexpr float kImminentSeconds = 0.3f;      // what arrives sooner cannot be escaped or shot
constexpr float kImminentDanger = 1000.f;     // danger of an imminent threat
constexpr float kDangerScale = 30.f;          // danger of a threat arriving in t seconds: this / t
constexpr float kShotSlack = 0.1f;            // seconds added to each kill: aiming and bullet travel
constexpr float kUnkillable = 1e9f;           // hit points of what bullets do not stop
constexpr float kVolleyCloseFraction = 0.45f; // of the visible height: a volley this near fires the skill
constexpr float kKeepLaneMargin = 0.5f;       // another lane must be this much emptier
constexpr float kDistancePenalty = 0.04f;     // per lane away from the current one
constexpr float kBossPull = 1.5f;             // lanes under an attacking boss look this much emptier
constexpr int kEdgeLanes = 3;                 // lanes this near an edge cost a little more
constexpr float kEdgePenalty = 1.f;           // per lane nearer the edge

float topEdge(const zen::Node* node)
{
    return node->getPositionY() + (1.f - node->getAnchorPoint().y) * node->getContentSize().height;
}

} // namespace

// ---- installation ------------------------------------------------------------------------

bool CAutoPilot::installFromFlags(const std::map<std::string, std::string>& flags)
{
    // --autoplay-menus (or --autoplay --menus) walks the screens instead of playing a run.
    if (CMenuWalker::wanted(flags))
        return CMenuWalker::installFromFlags(flags);
    // --until-closing plays the run on through the declined offers and the closing screen.
    if (CAutoPilotClosing::wanted(flags))
        return CAutoPilotClosing::installFromFlags(flags);
    if (flags.count("autoplay") == 0)
        return true;
    long seed = 0;
    long frames = 0;
    auto it = flags.find("seed");
    if (it != flags.end() && !parseLong(it->second, seed)) {
        zen::log("--seed takes a whole number.");
        return false;
    }
    it = flags.find("frames");
    if (it != flags.end() && (!parseLong(it->second, frames) || frames < 0)) {
        zen::log("--frames takes a whole number of frames.");
        return false;
    }
    uninstall();
    return autopilot::InstalledTool<CAutoPilot>::install(create(seed, frames, flags.count("summary") != 0));
}

CAutoPilot* CAutoPilot::getInstalled()
{
    return autopilot::InstalledTool<CAutoPilot>::get();
}

void CAutoPilot::uninstall()
{
    autopilot::InstalledTool<CAutoPilot>::clear();
}

CAutoPilot* CAutoPilot::create(long seed, long frames, bool printSummary)
{
    return zen::createObject<CAutoPilot>(seed, frames, printSummary);
}

bool CAutoPilot::init(long seed, long frames, bool printSummary)
{
    m_nSeed = seed;
    m_nFrameLimit = frames > 0 ? frames : 0;
    m_bPrintSummary = printSummary;
    m_obClock.setMicros(clockStartMicros());
    // Enough for a boss's shower of drops; the lists never shrink, so frames do not allocate.
    m_vSeen.reserve(256);
    m_vSeenNext.reserve(256);
    m_vThreats.reserve(256);
    m_tFigures.stageFrames.reserve(kMaxListed);
    m_tFigures.bosses.reserve(kMaxListed);
    return true;
}

int64_t CAutoPilot::clockStartMicros() const
{
    return (kClockBaseSeconds + m_nSeed) * 1'000'000;
}

CAutoPilot::~CAutoPilot()
{
    stop();
}

void CAutoPilot::start()
{
    if (m_bStarted)
        return;
    m_bStarted = true;
    // The run seeds its generator from the clock when its layer is built: the seed fixes it.
    zen::setClockSource(&m_obClock);
    m_pAfterHook = autopilot::scheduleAroundFrame(this, zen::toSelSchedule(&CAutoPilot::beforeFrame), kBeforePriority,
                                                  kAfterPriority);
}

void CAutoPilot::stop()
{
    if (!m_bStarted)
        return;
    m_bStarted = false;
    liftFinger();
    autopilot::unscheduleAroundFrame(this, m_pAfterHook);
    zen::setClockSource(nullptr);
}

// ---- the frame -----------------------------------------------------------------------------

CObjectManager* CAutoPilot::currentRun()
{
    return autopilot::runInProgress();
}

void CAutoPilot::beforeFrame(float)
{
    // Whole frames from the start, so the reading does not drift by rounding.
    ++m_nClockFrames;
    const double interval = zen::Director::getInstance()->getAnimationInterval();
    m_obClock.setMicros(clockStartMicros() + std::llround(static_cast<double>(m_nClockFrames) * interval * 1e6));
    m_bLiveFrame = false;
    if (m_bFinished)
        return;
    CObjectManager* manager = currentRun();
    if (!manager || manager->getGameLayer()->getPauseAll())
        return;
    m_bLiveFrame = true;
    m_bSeenRun = true;
    m_fStepDt = manager->getGameLayer()->getStepInterval();
    steer(manager);
    maybeFireSkill(manager);
    m_tStepStart = std::chrono::steady_clock::now();
}

void CAutoPilot::afterFrame(float)
{
    if (m_bFinished)
        return;
    ++m_tFigures.frames;
    if (m_bLiveFrame) {
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - m_tStepStart).count();
        m_fStepTimeTotalUs += us;
        ++m_nStepsMeasured;
        m_tFigures.stepTimeMaxUs = std::max(m_tFigures.stepTimeMaxUs, us);
        m_tFigures.stepTimeMeanUs = m_fStepTimeTotalUs / static_cast<double>(m_nStepsMeasured);
    }
    CObjectManager* manager = currentRun();
    if (manager)
        observe(manager);
    // The run is over once it freezes on the revive offer (which the bot never pays for) or on
    // the hero's played death, or once the game scene has gone.
    bool over = m_bSeenRun && !manager;
    if (manager && manager->getGameLayer()->getPauseAll()) {
        const CReviveLayer* revive = manager->getGameLayer()->getReviveLayer();
        over = manager->getPlayer()->getState() == ACTOR_STATE_DIE || (revive && revive->isVisible());
    }
    if (over && manager)
        noteDeath(manager->getPlayer()->getLastHitCause());
    if (over || (m_nFrameLimit > 0 && m_tFigures.frames >= m_nFrameLimit))
        finish();
}

void CAutoPilot::finish()
{
    m_bFinished = true;
    liftFinger();
    if (m_bPrintSummary) {
        std::fputs((summaryLine() + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    zen::Director::getInstance()->end();
}

// ---- steering and the skill ---------------------------------------------------------------------

float CAutoPilot::laneCentre(int lane)
{
    const float width = CDisplay::width > 0.f ? CDisplay::width : 640.f;
    return CDisplay::left + (static_cast<float>(lane) + 0.5f) * width / kLanes;
}

int CAutoPilot::laneOf(float x)
{
    const float width = CDisplay::width > 0.f ? CDisplay::width : 640.f;
    const int lane = static_cast<int>(std::floor((x - CDisplay::left) / (width / kLanes)));
    return std::clamp(lane, 0, kLanes - 1);
}

int CAutoPilot::pickLane(const std::array<float, kLanes>& threat, int current)
{
    const int from = std::clamp(current, 0, kLanes - 1);
    int best = from;
    float bestCost = threat[static_cast<std::size_t>(from)];
    for (int lane = 0; lane < kLanes; ++lane) {
        const float cost = threat[static_cast<std::size_t>(lane)] +
                           kDistancePenalty * static_cast<float>(std::abs(lane - from));
        if (cost < bestCost) {
            bestCost = cost;
            best = lane;
        }
    }
    // Jitter helps nobody: the lane held is kept unless another is clearly emptier.
    if (threat[static_cast<std::size_t>(from)] <= threat[static_cast<std::size_t>(best)] + kKeepLaneMargin)
        return from;
    return best;
}

void CAutoPilot::collectThreats(CObjectManager* manager, const zen::Vec2& hero)
{
    m_vThreats.clear();
    CPlayer* player = manager->getPlayer();
    const float heroHalfHeight = 0.25f * player->getContentSize().height;
    const float dt = std::max(m_fStepDt, 1e-4f);
    const float monsterSpeed = std::max(manager->getMonsterOffset(dt) / dt, 1.f);
    const float missileSpeed = std::max(manager->getMissileOffset(dt) / dt, 1.f);
    // Seconds until something falling at `speed` from `dy` above reaches the hero; 0 while it
    // overlaps the hero's height, negative once it has passed.
    auto eta = [&](float dy, float halfHeight, float speed) {
        if (std::fabs(dy) < halfHeight + heroHalfHeight)
            return 0.f;
        if (dy < 0.f)
            return -1.f;
        return (dy - halfHeight - heroHalfHeight) / speed;
    };
    auto sweep = [&](float xFrom, float xTo, float halfWidth, float t, float hp) {
        if (t >= 0.f && t < kHorizonSeconds)
            m_vThreats.push_back({std::min(xFrom, xTo), std::max(xFrom, xTo), halfWidth, t, hp});
    };
    auto push = [&](float x, float halfWidth, float t, float hp) { sweep(x, x, halfWidth, t, hp); };
    for (const auto& monster : manager->getMonsters()) {
        if (!monster->isVisible() || !monster->isAlive())
            continue;
        const zen::Size size = monster->getContentSize();
        push(monster->getPositionX(), 0.35f * size.width,
             eta(monster->getPositionY() - hero.y, 0.35f * size.width, monsterSpeed),
             static_cast<float>(monster->getHp()));
    }
    for (const auto& missile : manager->getMissiles()) {
        if (!missile->getParent() || !missile->isVisible())
            continue;
        const zen::Size size = missile->getContentSize();
        push(missile->getPositionX(), 0.35f * size.width,
             eta(missile->getPositionY() - hero.y, 0.4f * size.height, missileSpeed), kUnkillable);
    }
    if (CBackStaticLayer* lines = manager->getGameLayer()->getBackStaticLayer()) {
        // A warning line turns into a missile at its x when its timers run out.
        const float fall = std::max(CDisplay::top - hero.y, 0.f) / missileSpeed;
        for (const auto& warning : lines->getLines()) {
            if (!warning.line || !warning.line->getParent())
                continue;
            const float wait = std::max(warning.time.showDelay, 0.f) + std::max(warning.time.launchDelay, 0.f);
            push(warning.line->getPositionX(), 20.f, wait + fall, kUnkillable);
        }
    }
    if (CBoss* boss = manager->getBoss()) {
        for (const auto& bullet : boss->getBossBullets()) {
            if (!bullet->getParent() || !bullet->isVisible())
                continue;
            // It moves by (−sin a, −cos a) × speed: where it sweeps while it crosses the hero's
            // height, and when it gets there.
            const float a = bullet->getShootAngle();
            const float down = std::cos(a) * bullet->getSpeed();
            if (down <= 1.f)
                continue;
            const float dy = bullet->getPositionY() - hero.y;
            const float halfSize = 0.45f * bullet->getContentSize().width;
            const float band = halfSize + heroHalfHeight;
            const float x = bullet->getPositionX();
            const float slope = std::tan(a);
            sweep(x - std::max(dy - band, 0.f) * slope, x - std::max(dy + band, 0.f) * slope, halfSize,
                  eta(dy, halfSize, down), kUnkillable);
        }
        // A boss on its way out falls through whatever lies below it.
        if (boss->getBossState() == BOSS_STATE_LEAVE) {
            const float r = 0.25f * boss->getContentSize().width;
            push(boss->getPositionX(), r, eta(boss->getPositionY() - hero.y, r, monsterSpeed), kUnkillable);
        }
    }
    std::sort(m_vThreats.begin(), m_vThreats.end(), [](const Threat& a, const Threat& b) { return a.eta < b.eta; });
}

float CAutoPilot::danger(float eta)
{
    return eta < kImminentSeconds ? kImminentDanger : kDangerScale / eta;
}

void CAutoPilot::measureThreat(CObjectManager* manager, const zen::Vec2& hero, std::array<float, kLanes>& threat)
{
    collectThreats(manager, hero);
    threat.fill(0.f);
    CPlayer* player = manager->getPlayer();
    const float heroHalfWidth = 0.25f * player->getContentSize().width;
    const float dps = static_cast<float>(player->getDamage()) / std::max(player->getShootRate(), 0.01f);
    const float stepSpeed = kMaxStepPerFrame * 60.f;
    const int here = laneOf(hero.x);
    for (int lane = 0; lane < kLanes; ++lane) {
        const float x = laneCentre(lane);
        // Standing in the lane: what falls onto the hero there must be shot down in time,
        // nearest first; what the bullets miss must not come at all.
        float busy = std::fabs(x - hero.x) / stepSpeed;
        float cost = 0.f;
        for (const Threat& t : m_vThreats) {
            const float off = t.offset(x);
            if (off >= t.halfWidth + heroHalfWidth)
                continue;
            if (t.hp < kUnkillable && dps > 0.f && off < t.halfWidth) {
                busy += t.hp / dps + kShotSlack;
                if (busy < t.eta)
                    continue;
            }
            cost += danger(t.eta);
        }
        // Getting there: the lanes crossed on the way must be clear while the hero passes.
        const int step = lane > here ? 1 : -1;
        for (int k = here + step; lane != here && k != lane; k += step) {
            const float passAt = std::fabs(laneCentre(k) - hero.x) / stepSpeed;
            for (const Threat& t : m_vThreats) {
                if (t.offset(laneCentre(k)) < t.halfWidth + heroHalfWidth && t.eta < passAt + kImminentSeconds)
                    cost += danger(t.eta);
            }
        }
        // Corners leave no way out when a fan of bullets comes.
        const int fromEdge = std::min(lane, kLanes - 1 - lane);
        cost += kEdgePenalty * static_cast<float>(std::max(kEdgeLanes - fromEdge, 0));
        threat[static_cast<std::size_t>(lane)] = cost;
    }
    // Staying under an attacking boss is how it is fought.
    if (CBoss* boss = manager->getBoss()) {
        if (boss->getBossState() == BOSS_STATE_ATTACK) {
            const float reach = 0.25f * boss->getContentSize().width;
            for (int lane = 0; lane < kLanes; ++lane) {
                if (std::fabs(laneCentre(lane) - boss->getPositionX()) < reach)
                    threat[static_cast<std::size_t>(lane)] -= kBossPull;
            }
        }
    }
}

void CAutoPilot::steer(CObjectManager* manager)
{
    CPlayer* player = manager->getPlayer();
    const zen::Vec2 hero = player->getPosition();
    zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
    if (!m_bFingerDown) {
        // One long drag for the whole run: lifting and touching again could make a double tap.
        m_tFinger = hero;
        touches->touchBegan(kTouchId, m_tFinger);
        m_bFingerDown = true;
        return;
    }
    if (!player->canBeHurt())
        return;
    std::array<float, kLanes> threat{};
    measureThreat(manager, hero, threat);
    m_nTargetLane = pickLane(threat, m_nTargetLane < 0 ? laneOf(hero.x) : m_nTargetLane);
    const float target = laneCentre(m_nTargetLane);
    const float dx = std::clamp(target - hero.x, -kMaxStepPerFrame, kMaxStepPerFrame);
    if (std::fabs(dx) < 0.5f)
        return;
    // The control layer moves the hero by the finger's movement × its drag factor.
    m_tFinger.x += dx / CControlLayer::kDragFactor;
    touches->touchMoved(kTouchId, m_tFinger);
}

void CAutoPilot::maybeFireSkill(CObjectManager* manager)
{
    CPlayer* player = manager->getPlayer();
    // A running skill is not extended (the prop would be lost) and a sprint is better kept.
    if (!player->canBeHurt() || player->isSkill() || player->isSprint() || manager->getSkillUses() <= 0 ||
        CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_LIGHT) <= 0)
        return;
    bool fire = false;
    if (CBoss* boss = manager->getBoss())
        fire = boss->getBossState() == BOSS_STATE_ATTACK && boss->getHp() < boss->getMaxHp();
    const float heroY = player->getPositionY();
    const float close = CDisplay::height * kVolleyCloseFraction;
    for (const auto& missile : manager->getMissiles()) {
        if (fire)
            break;
        const float dy = missile->getPositionY() - heroY;
        fire = missile->getParent() && missile->isVisible() && missile->getCountable() && dy > 0.f && dy < close;
    }
    if (!fire)
        return;
    // A double tap of a second finger, as a player fires it, so that a recording of the bot's
    // run holds the skill too. Mid-screen, away from the HUD's buttons; a tap that lands while
    // the control layer is still armed by an earlier touch fires at once.
    zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
    const zen::Vec2 at{CDisplay::cx, CDisplay::cy};
    for (int tap = 0; tap < 2 && !player->isSkill(); ++tap) {
        touches->touchBegan(kSkillTouchId, at);
        touches->touchEnded(kSkillTouchId, at);
    }
    ++m_nSkillsFired;
}

void CAutoPilot::liftFinger()
{
    if (!m_bFingerDown)
        return;
    m_bFingerDown = false;
    zen::Director::getInstance()->getTouchDispatcher()->touchCancelled(kTouchId, m_tFinger);
}

// ---- figures -----------------------------------------------------------------------------------

void CAutoPilot::observe(CObjectManager* manager)
{
    m_tFigures.distance = manager->getDistance();
    m_tFigures.score = manager->getScore();
    m_tFigures.gold = manager->getGold();
    m_tFigures.stage = manager->getStage();
    m_tFigures.monstersKilled = manager->getMonstersKilled();
    m_tFigures.bossesKilled = manager->getBossesKilled();
    const int state = manager->getPlayer()->getState();
    if (state == ACTOR_STATE_HIT && m_nLastState != ACTOR_STATE_HIT)
        ++m_tFigures.hitsTaken;
    m_nLastState = state;
    countCollectedArticles(manager, m_bLiveFrame);
    observeProgress(manager);
}

void CAutoPilot::observeProgress(CObjectManager* manager)
{
    Figures& f = m_tFigures;
    // The lists are reserved in init and stop growing there, so no frame allocates.
    const int stage = manager->getStage();
    while (static_cast<int>(f.stageFrames.size()) < stage && f.stageFrames.size() < kMaxListed)
        f.stageFrames.push_back(f.frames);
    CBoss* boss = manager->getBoss();
    if (boss != m_pSeenBoss) {
        m_pSeenBoss = boss;
        m_bBossOpen = false;
        m_bBossDone = false;
    }
    if (!boss)
        return;
    const BossState state = boss->getBossState();
    const bool present = state == BOSS_STATE_WAIT || state == BOSS_STATE_ENTER || state == BOSS_STATE_ATTACK;
    if (!m_bBossOpen && !m_bBossDone && present) {
        if (f.firstBossFrame < 0)
            f.firstBossFrame = f.frames;
        if (f.bosses.size() < kMaxListed) {
            BossEncounter met;
            met.stage = stage;
            met.frame = f.frames;
            f.bosses.push_back(met);
        }
        m_bBossOpen = true;
    } else if (m_bBossOpen && !present) {
        // Killed or gone: the encounter is over; the boss stays a while but is not met again.
        m_bBossOpen = false;
        m_bBossDone = true;
        if (!f.bosses.empty() && f.bosses.back().endFrame < 0) {
            f.bosses.back().outcome = state == BOSS_STATE_DEAD ? BOSS_KILLED : BOSS_LEFT;
            f.bosses.back().endFrame = f.frames;
        }
    }
}

void CAutoPilot::countCollectedArticles(CObjectManager* manager, bool stepped)
{
    // A collected article is hidden, then recycled by the manager (at most one a frame) and
    // possibly reused at once for a new drop. What was visible at the end of the last frame
    // and is hidden now, or was recycled while it could not have fallen off the screen, was
    // collected in this frame.
    const auto& active = manager->getArticles();
    const float dt = m_fStepDt;
    for (const SeenArticle& seen : m_vSeen) {
        if (!stepped)
            break; // nothing moved: only the picture of the list is renewed
        if (!seen.visible)
            continue; // counted when it was hidden
        const CArticle* now = nullptr;
        std::size_t index = 0;
        for (; index < active.size(); ++index) {
            if (active[index].get() == seen.article) {
                now = seen.article;
                break;
            }
        }
        // Where the world would have moved it in this step (semi-implicit Euler).
        const float expectedVelocity = seen.velocityY + seen.gravityY * dt;
        const float velocityY = now && now->getPhysicsBody() ? now->getPhysicsBody()->GetLinearVelocity().y
                                                             : expectedVelocity;
        // A drop reuses the article recycled last and appends it, thrown up anew.
        const bool reused = now && index + 1 == active.size() && std::fabs(velocityY - expectedVelocity) > 1e-3f;
        if (now && !reused) {
            if (!now->isVisible())
                ++m_tFigures.articlesCollected;
            continue;
        }
        // Recycled in this step: collected unless it had fallen below the screen.
        const float expectedTop = seen.top + expectedVelocity * dt * CPhysicsObject::kPtmRatio;
        if (expectedTop >= CDisplay::bottom + 2.f)
            ++m_tFigures.articlesCollected;
    }
    m_vSeenNext.clear();
    for (const auto& article : active) {
        const b2Body* body = article->getPhysicsBody();
        SeenArticle seen{article.get(), article->isVisible(), topEdge(article.get()), 0.f, 0.f};
        if (body) {
            seen.velocityY = body->GetLinearVelocity().y;
            seen.gravityY = body->GetWorld()->GetGravity().y * body->GetGravityScale();
        }
        m_vSeenNext.push_back(seen);
    }
    m_vSeen.swap(m_vSeenNext);
}

const char* CAutoPilot::hitCauseName(int cause)
{
    switch (cause) {
    case CPlayer::HIT_BY_MONSTER:
        return "monster";
    case CPlayer::HIT_BY_MISSILE:
        return "missile";
    case CPlayer::HIT_BY_BOSS_BULLET:
        return "boss_bullet";
    default:
        return "none";
    }
}

const char* CAutoPilot::bossOutcomeName(BossOutcome outcome)
{
    switch (outcome) {
    case BOSS_KILLED:
        return "killed";
    case BOSS_LEFT:
        return "left";
    default:
        return "fighting";
    }
}

std::string CAutoPilot::summaryLine() const
{
    const Figures& f = m_tFigures;
    // The timings stay last: the QA scripts compare summaries without what follows them.
    zen::Json stages = zen::Json::array();
    for (long frame : f.stageFrames)
        stages.push_back(frame);
    zen::Json bosses = zen::Json::array();
    for (const BossEncounter& met : f.bosses) {
        zen::Json one = zen::Json::object();
        one["stage"] = met.stage;
        one["frame"] = met.frame;
        one["end_frame"] = met.endFrame;
        one["outcome"] = bossOutcomeName(met.outcome);
        bosses.push_back(std::move(one));
    }
    char head[512];
    std::snprintf(head, sizeof head,
                  "{\"frames\":%ld,\"distance\":%.2f,\"score\":%d,\"gold\":%d,\"stage\":%d,\"monsters_killed\":%d,"
                  "\"bosses_killed\":%d,\"hits_taken\":%d,\"articles_collected\":%d,\"first_boss_frame\":%ld,"
                  "\"death_cause\":\"%s\",",
                  f.frames, static_cast<double>(f.distance), f.score, f.gold, f.stage, f.monstersKilled, f.bossesKilled,
                  f.hitsTaken, f.articlesCollected, f.firstBossFrame, hitCauseName(f.deathCause));
    char tail[128];
    std::snprintf(tail, sizeof tail, ",\"step_time_mean_us\":%.1f,\"step_time_max_us\":%.1f}", f.stepTimeMeanUs,
                  f.stepTimeMaxUs);
    return std::string(head) + "\"stage_frames\":" + stages.dump() + ",\"bosses\":" + bosses.dump() + tail;
}
