#include "game/run/CAutoPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <box2d/box2d.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/run/CArticle.h"
#include "game/run/CBoss.h"
#include "game/run/CBossBullet.h"
#include "game/run/CMissile.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CControlLayer.h"
#include "game/scene/CGameLayer.h"

namespace {

// The installed bot of the QA flags.
zen::RefPtr<CAutoPilot>& installed()
{
    static zen::RefPtr<CAutoPilot> bot;
    return bot;
}

// Runs the bot's after-frame half: the scheduler keeps one update per target, and the bot
// needs one before and one after the game layer's.
class AfterFrameHook : public zen::Ref {
public:
    explicit AfterFrameHook(CAutoPilot* owner) : m_pOwner(owner) {}
    void tick(float dt)
    {
        if (m_pOwner)
            m_pOwner->afterFrame(dt);
    }
    CAutoPilot* m_pOwner;  // the owner unschedules this hook before it dies
};

bool parseLong(const std::string& text, long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0')
        return false;
    out = value;
    return true;
}

constexpr float kLookAheadFraction = 0.8f;   // of the visible height: what the bot watches
constexpr float kVolleyCloseFraction = 0.45f; // of the visible height: a volley this near fires the skill
constexpr float kKeepColumnMargin = 0.5f;    // another column must be this much emptier
constexpr float kDistancePenalty = 0.15f;    // per column away from the current one
constexpr float kBossColumnPull = 1.5f;      // the column under an attacking boss looks this much emptier
constexpr float kPixelsPerMetre = 128.f;

float topEdge(const zen::Node* node)
{
    return node->getPositionY() + (1.f - node->getAnchorPoint().y) * node->getContentSize().height;
}

} // namespace

// ---- installation ------------------------------------------------------------------------

bool CAutoPilot::installFromFlags(const std::map<std::string, std::string>& flags)
{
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
    CAutoPilot* bot = create(seed, frames, flags.count("summary") != 0);
    if (!bot)
        return false;
    installed() = bot;
    bot->start();
    return true;
}

CAutoPilot* CAutoPilot::getInstalled()
{
    return installed().get();
}

void CAutoPilot::uninstall()
{
    if (CAutoPilot* bot = installed().get())
        bot->stop();
    installed() = nullptr;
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
    m_obClock.setMicros((kClockBaseSeconds + seed) * 1'000'000);
    // Enough for a boss's shower of drops; the lists never shrink, so frames do not allocate.
    m_vSeen.reserve(256);
    m_vSeenNext.reserve(256);
    return true;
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
    auto* hook = new AfterFrameHook(this);
    m_pAfterHook = hook;
    hook->release();
    zen::Scheduler* scheduler = zen::Director::getInstance()->getScheduler();
    scheduler->scheduleUpdate(this, zen::toSelSchedule(&CAutoPilot::beforeFrame), kBeforePriority, false);
    scheduler->scheduleUpdate(hook, zen::toSelSchedule(&AfterFrameHook::tick), kAfterPriority, false);
}

void CAutoPilot::stop()
{
    if (!m_bStarted)
        return;
    m_bStarted = false;
    liftFinger();
    zen::Scheduler* scheduler = zen::Director::getInstance()->getScheduler();
    scheduler->unscheduleUpdate(this);
    if (m_pAfterHook) {
        static_cast<AfterFrameHook*>(m_pAfterHook.get())->m_pOwner = nullptr;
        scheduler->unscheduleUpdate(m_pAfterHook.get());
        m_pAfterHook = nullptr;
    }
    zen::setClockSource(nullptr);
}

// ---- the frame -----------------------------------------------------------------------------

CObjectManager* CAutoPilot::currentRun()
{
    if (!CObjectManager::hasSharedManager())
        return nullptr;
    CObjectManager* manager = CObjectManager::sharedManager();
    if (!manager->getGameLayer() || !manager->getPlayer())
        return nullptr;
    return manager;
}

void CAutoPilot::beforeFrame(float)
{
    m_obClock.advanceSeconds(zen::Director::getInstance()->getAnimationInterval());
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
    // The run is over once the hero's death has played (the run then freezes for the revive
    // offer, which the bot never takes) or the game scene has gone.
    const bool over = (m_bSeenRun && !manager) ||
                      (manager && manager->getPlayer()->getState() == ACTOR_STATE_DIE &&
                       manager->getGameLayer()->getPauseAll());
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

int CAutoPilot::columnOf(float x)
{
    const float width = CDisplay::width > 0.f ? CDisplay::width : 640.f;
    const int column = static_cast<int>(std::floor((x - CDisplay::left) / (width / kColumns)));
    return std::clamp(column, 0, kColumns - 1);
}

int CAutoPilot::pickColumn(const std::array<float, kColumns>& threat, int current)
{
    const int from = std::clamp(current, 0, kColumns - 1);
    int best = from;
    float bestCost = threat[static_cast<std::size_t>(from)];
    for (int c = 0; c < kColumns; ++c) {
        const float cost = threat[static_cast<std::size_t>(c)] + kDistancePenalty * static_cast<float>(std::abs(c - from));
        if (cost < bestCost) {
            bestCost = cost;
            best = c;
        }
    }
    if (current >= 0 && threat[static_cast<std::size_t>(from)] <= threat[static_cast<std::size_t>(best)] + kKeepColumnMargin)
        return from;
    return best;
}

void CAutoPilot::measureThreat(CObjectManager* manager, const zen::Vec2& hero,
                               std::array<float, kColumns>& threat) const
{
    threat.fill(0.f);
    const float columnWidth = CDisplay::width / kColumns;
    const float look = CDisplay::height * kLookAheadFraction;
    const float heroHalf = 0.3f * manager->getPlayer()->getContentSize().width;
    // Whatever would touch a hero standing in a column's centre counts against that column,
    // the more the nearer it is.
    auto add = [&](float x, float halfWidth, float dy, float weight) {
        if (dy < -halfWidth || dy > look)
            return;
        const float nearness = 1.f - std::max(dy, 0.f) / look;
        for (int c = 0; c < kColumns; ++c) {
            const float centre = CDisplay::left + (static_cast<float>(c) + 0.5f) * columnWidth;
            if (std::fabs(x - centre) < halfWidth + heroHalf)
                threat[static_cast<std::size_t>(c)] += weight * (1.f + 3.f * nearness);
        }
    };
    for (const auto& monster : manager->getMonsters()) {
        if (monster->isVisible() && monster->isAlive())
            add(monster->getPositionX(), 0.35f * monster->getContentSize().width, monster->getPositionY() - hero.y, 1.f);
    }
    for (const auto& missile : manager->getMissiles()) {
        if (missile->getParent() && missile->isVisible())
            add(missile->getPositionX(), 0.35f * missile->getContentSize().width, missile->getPositionY() - hero.y, 6.f);
    }
    if (CBoss* boss = manager->getBoss()) {
        for (const auto& bullet : boss->getBossBullets()) {
            if (!bullet->getParent() || !bullet->isVisible())
                continue;
            // Where the bullet will cross the hero's height (it moves by (−sin a, −cos a)).
            const float dy = bullet->getPositionY() - hero.y;
            const float a = bullet->getShootAngle();
            const float x = std::cos(a) > 0.1f ? bullet->getPositionX() - dy * std::tan(a) : bullet->getPositionX();
            add(x, 0.45f * bullet->getContentSize().width, dy, 4.f);
        }
        // Staying under an attacking boss is how it is fought.
        if (boss->getBossState() == BOSS_STATE_ATTACK)
            threat[static_cast<std::size_t>(columnOf(boss->getPositionX()))] -= kBossColumnPull;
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
    std::array<float, kColumns> threat{};
    measureThreat(manager, hero, threat);
    m_nTargetColumn = pickColumn(threat, m_nTargetColumn < 0 ? columnOf(hero.x) : m_nTargetColumn);
    const float target = CDisplay::left + (static_cast<float>(m_nTargetColumn) + 0.5f) * (CDisplay::width / kColumns);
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
    player->setSkill();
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
            break;  // nothing moved: only the picture of the list is renewed
        if (!seen.visible)
            continue;  // counted when it was hidden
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
        const float velocityY =
            now && now->getPhysicsBody() ? now->getPhysicsBody()->GetLinearVelocity().y : expectedVelocity;
        // A drop reuses the article recycled last and appends it, thrown up anew.
        const bool reused = now && index + 1 == active.size() && std::fabs(velocityY - expectedVelocity) > 1e-3f;
        if (now && !reused) {
            if (!now->isVisible())
                ++m_tFigures.articlesCollected;
            continue;
        }
        // Recycled in this step: collected unless it had fallen below the screen.
        const float expectedTop = seen.top + expectedVelocity * dt * kPixelsPerMetre;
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

std::string CAutoPilot::summaryLine() const
{
    const Figures& f = m_tFigures;
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"frames\":%ld,\"distance\":%.2f,\"score\":%d,\"gold\":%d,\"stage\":%d,\"monsters_killed\":%d,"
                  "\"bosses_killed\":%d,\"hits_taken\":%d,\"articles_collected\":%d,\"step_time_mean_us\":%.1f,"
                  "\"step_time_max_us\":%.1f}",
                  f.frames, static_cast<double>(f.distance), f.score, f.gold, f.stage, f.monstersKilled,
                  f.bossesKilled, f.hitsTaken, f.articlesCollected, f.stepTimeMeanUs, f.stepTimeMaxUs);
    return line;
}
